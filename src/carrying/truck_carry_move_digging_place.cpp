/*
 * Drives point by point by asking the approach route for the successor of the point just reached.
 * Entry takes a point and faces the truck to it at once; each update then moves, tests arrival and
 * turns, in that order, until the point at kLastApproachPlace hands over to InDiggingPlace.
 */
#include "carrying/truck_carry_move_digging_place.h"

#include "carrying/truck_carry_first_moving.h"
#include "carrying/truck_carry_state_manager.h"

namespace regolith {

void TruckCarryMoveDiggingPlace::EnterState(TruckCarryStateManager& stateManager) {
    currentWayPoint =
        stateManager.Incapsulate_FirstMoving()->GetNextWayPointOfChild(currentWayPoint);
    if (SceneObject* first = currentWayPoint.get()) {
        SceneObject& body = stateManager.object();
        const Vec3 toward = first->position() - body.position();
        // Two equal positions give a zero vector, which has no direction to look along, so the
        // rotation is left as it is.
        if (toward != Vec3(0, 0, 0)) body.setRotation(lookRotation(toward));
    }
}

void TruckCarryMoveDiggingPlace::UpdateState(TruckCarryStateManager& stateManager) {
    SceneObject* target = currentWayPoint.get();
    if (!target) return;
    driveToward(stateManager, *target);
    if (hasArrivedAt(stateManager, *target)) {
        if (target->siblingIndex() == kLastApproachPlace) {
            // The loading state's entry runs inside this call, and currentWayPoint is not
            // advanced.
            stateManager.SwitchState(stateManager.InDiggingPlace);
        } else {
            currentWayPoint =
                stateManager.Incapsulate_FirstMoving()->GetNextWayPointOfChild(currentWayPoint);
        }
    }
    // Also in the frame of the switch, toward the point of place 3.
    if (SceneObject* next = currentWayPoint.get())
        turnToward(stateManager, *next, rotateSpeed, directionWayPoints, rotationGoal);
}

void TruckCarryMoveDiggingPlace::ExitsState(TruckCarryStateManager& /*stateManager*/) {}

}  // namespace regolith
