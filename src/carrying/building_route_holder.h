// What the black and the white route holders share: their children are routes, one per building
// in building order, and they hand out the route of the building under construction. The place
// starts at the stored "generalIndex" and advances once per building: early, when the building's
// green point hands out its last unloading spot, or else when its brick positions run out; an
// early advance is counted so that the completion that follows does not advance again.
// Listens to every green point's CarryBuildIndexPoint::OnGameObjectEntire and every building's
// GetChildBricksPosition::OnEnablingFinished (from before the first frame until quitting); raises
// nothing.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class CityPointParent;

class BuildingRouteHolder : public Component {
  public:
    // The route of the current building; past the last route it starts over at the first. The
    // argument is not looked at; the call does not advance.
    Ref<SceneObject> GetChildObjectForMoving(Ref<SceneObject> currentChild);

    void onCreate() override;
    void onStart() override;
    void onQuit() override;

    Ref<CityPointParent> pointParent;
    int index = 0;
    int checkIncreasing = 0;

  protected:
    void BlackFirstMovingPoints_OnGameObjectEntire();
    void CityPointParent_OnEnablingFinished(int buildingIndex);

  private:
    template <class Visit>
    void forEachEvent(const Visit& visit);
};

}  // namespace regolith
