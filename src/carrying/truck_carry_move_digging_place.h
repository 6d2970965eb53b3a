// The carrying truck's first leg, driven once when it starts: the approach route point by point
// into the quarry, handing over to the loading state on arriving at the point of place 3.
// Listens to nothing; raises nothing.
#pragma once

#include "carrying/truck_carry_abstract_state.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class TruckCarryMoveDiggingPlace : public TruckCarryAbstractState {
  public:
    static constexpr std::size_t kLastApproachPlace = 3;

    void EnterState(TruckCarryStateManager& stateManager) override;
    void UpdateState(TruckCarryStateManager& stateManager) override;
    void ExitsState(TruckCarryStateManager& stateManager) override;

    Ref<SceneObject> currentWayPoint;
    float rotateSpeed = 10;
    Quat rotationGoal{1, 0, 0, 0};
    Vec3 directionWayPoints{0, 0, 0};
};

}  // namespace regolith
