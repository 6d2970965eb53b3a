// The carrying truck's last metres to its unloading spot: it aims past the spot at the spot's
// heading point and hands over to unloading as soon as it comes within the arrival distance of the
// spot itself. Listens to nothing; raises nothing.
#pragma once

#include "carrying/truck_carry_abstract_state.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class TruckCarryChooseGreenPointState : public TruckCarryAbstractState {
  public:
    void EnterState(TruckCarryStateManager& stateManager) override;
    void UpdateState(TruckCarryStateManager& stateManager) override;
    void ExitsState(TruckCarryStateManager& stateManager) override;

    Ref<SceneObject> currentChild;  // the unloading spot
    Ref<SceneObject> juniorChild;   // the heading point; kept from one trip to the next
    Quat rotationGoal{1, 0, 0, 0};
    Vec3 directionWayPoints{0, 0, 0};
    float rotateSpeed = 10;
};

}  // namespace regolith
