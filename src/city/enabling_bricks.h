// Shows a building's bricks as their flying bricks land; when the brick of the last place is shown
// it raises OnEnablingFinished and hides the building object. Counts the trucks' trips to the
// building and raises OnCountTruckIsFull when they reach the loads the building needs.
// Raises, per object, OnEnablingFinished and OnCountTruckIsFull.
#pragma once

#include "platform/component.h"
#include "platform/event.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class Registry;

class EnablingBricks : public Component {
  public:
    static constexpr int kBricksPerLoad = 138;  // one carrying truck's load

    Event<> OnEnablingFinished;
    Event<> OnCountTruckIsFull;

    // Shows the brick at `index` (0 to child count - 1; checked) and returns it.
    Ref<SceneObject> EnableChildObject(int index);
    // Once per truck trip to the building.
    void IncreaseAndCheckTruckCount();

    int TruckCount() const { return truckCount; }
    int TruckCountMaxInt() const { return truckCountMaxInt; }

  private:
    friend void registerCity(Registry&);

    Ref<SceneObject> child;
    int truckCount = 0;
    int truckCountMaxInt = 0;
};

}  // namespace regolith
