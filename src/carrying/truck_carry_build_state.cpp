/*
 * Unloads by countdown: each time it runs out, the pool sends a brick and the bed hides one. The
 * state leaves for TurnBack either when the pool's count reaches kLoad or when the building
 * reports completion; both ways set the count back to zero for the next load. On completion the
 * handler only sets a flag and empties the bed, and the next UpdateState makes the switch.
 */
#include "carrying/truck_carry_build_state.h"

#include "carrying/disable_and_enable_trransportting_bricks.h"
#include "carrying/object_pooler.h"
#include "carrying/truck_carry_state_manager.h"
#include "city/get_child_bricks_position.h"
#include "platform/engine.h"

namespace regolith {

void TruckCarryBuildState::EnterState(TruckCarryStateManager& truck) {
    isRoadsIndexChanged = false;
    if (GetChildBricksPosition* positions = truck.MoveBlackPoint.GetChildBrickPosition().get())
        positions->OnEnablingFinished.subscribe(
            this, &TruckCarryBuildState::TruckCarryBuildState_OnEnablingFinished);
    // Kept because the event handler and unsubscribe() are not passed the truck.
    stateManager = &truck;
}

void TruckCarryBuildState::UpdateState(TruckCarryStateManager& truck) {
    ObjectPooler& pool = *truck.Incapsulate_ObjectPooler();
    // Checked before the countdown, so no further brick is sent once completion has been noted.
    if (isRoadsIndexChanged) {
        isRoadsIndexChanged = false;
        pool.IndexNull();
        truck.SwitchState(truck.TurnBack);
        return;
    }
    poolOneByOneDelay -= truck.engine().time().deltaTime;
    if (poolOneByOneDelay < 0) {
        pool.Build();
        truck.DisableAndEnableTrransporttingBricks()->DisableTransPortingBricksBricksOneByOne();
        // With 0.016 s frames the delay passes zero on the 7th frame, at 0.112 s, and the extra
        // 0.012 s is not carried over.
        poolOneByOneDelay = poolOneByOneDelayMax;
        if (pool.Index() > kLoad - 1) {
            pool.IndexNull();
            truck.SwitchState(truck.TurnBack);
        }
    }
    truck.body().setRotation(Quat{1, 0, 0, 0});
}

void TruckCarryBuildState::ExitsState(TruckCarryStateManager& /*truck*/) {
    unsubscribe();
}

void TruckCarryBuildState::TruckCarryBuildState_OnEnablingFinished(int /*index*/) {
    isRoadsIndexChanged = true;
    unsubscribe();
    stateManager->DisableAndEnableTrransporttingBricks()->DisableeAllBricks();
}

void TruckCarryBuildState::unsubscribe() {
    // Empty until the first EnterState, when there is no subscription to drop.
    if (!stateManager) return;
    if (GetChildBricksPosition* positions =
            stateManager->MoveBlackPoint.GetChildBrickPosition().get())
        positions->OnEnablingFinished.unsubscribe(
            this, &TruckCarryBuildState::TruckCarryBuildState_OnEnablingFinished);
}

}  // namespace regolith
