// The carrying truck's leg through the quarry on every trip: one red route of the loading place of
// the layer the digging truck works now, taken in the turn all trucks share; the bed fills on the
// way by contact. Hands over to the black route on reaching the point before the route's last.
// Listens to nothing; raises nothing.
#pragma once

#include "carrying/truck_carry_abstract_state.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class TruckCarryInDiggingPlaceState : public TruckCarryAbstractState {
  public:
    void EnterState(TruckCarryStateManager& stateManager) override;
    void UpdateState(TruckCarryStateManager& stateManager) override;
    void ExitsState(TruckCarryStateManager& stateManager) override;

    Ref<SceneObject> generalDigging;   // the loading place chosen at the last entry
    Ref<SceneObject> currentWayPoint;  // the red route chosen at the last entry
    Ref<SceneObject> currentChild;     // the target; kept from one trip to the next
    Quat rotationGoal{1, 0, 0, 0};
    Vec3 directionWayPoints{0, 0, 0};
    float rotateSpeed = 10;
};

}  // namespace regolith
