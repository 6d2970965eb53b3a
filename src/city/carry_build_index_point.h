// A building's green point: hands its unloading spots (its children, in order) to the carrying
// trucks in turn and announces the last one, so that later trucks go on to the next building.
// Raises, per object, OnGameObjectEntire while handing out its last spot.
#pragma once

#include "platform/component.h"
#include "platform/event.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class Registry;

class CarryBuildIndexPoint : public Component {
  public:
    Event<> OnGameObjectEntire;

    // The next unloading spot; the argument is not looked at. Asked again after its last spot (only
    // the last building's green point can be), it hands out the last spot again and raises again.
    Ref<SceneObject> GetChildObjectForMoving(Ref<SceneObject> currentChild);

    int Index() const { return index; }

    void onStart() override;

  private:
    friend void registerCity(Registry&);

    int index = 0;
};

}  // namespace regolith
