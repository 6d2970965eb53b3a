// What the black and the white route holders share: their children are routes, one per building
// in building order, and they hand out the route of the building under construction. That
// building is the green points' parent's (`pointParent`, which moves on once per building, early
// when its last unloading spot is handed out): the routes follow its index. Past the last route a
// holder starts over at the first and counts on from there.
// Listens to nothing; raises nothing.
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

    // The route handed out ("index"): the green points' building, counted from where the holder
    // last started over. Setting it sets where that count starts.
    int Index() const { return building() - startedOverAt_; }
    void SetIndex(int routeIndex) { startedOverAt_ = building() - routeIndex; }
    // The green points' early advances not yet followed by their building's completion
    // ("checkIncreasing"), which is theirs to count.
    int CheckIncreasing() const;
    void SetCheckIncreasing(int count);

    Ref<CityPointParent> pointParent;

  private:
    int building() const;

    int startedOverAt_ = 0;
};

}  // namespace regolith
