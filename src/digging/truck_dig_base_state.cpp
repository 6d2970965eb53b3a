/*
 * Moves, tests and turns the digging truck for its states, handing the manager's speed, arrival
 * distance and frame time to the shared movement helpers.
 */
#include "digging/truck_dig_base_state.h"

#include "digging/truck_dig_state_manager.h"
#include "platform/engine.h"
#include "vehicles/truck_movement.h"

namespace regolith {

void TruckDigBaseState::driveToward(TruckDigStateManager& truck, const SceneObject& target) {
    MovingBody body = truck.body();
    body.setPosition(driveStep(body.position(), target.position(), truck.Incapsulate_Speed(),
                               truck.engine().time().deltaTime));
}

bool TruckDigBaseState::hasArrivedAt(const TruckDigStateManager& truck, const SceneObject& target) {
    return hasArrived(truck.body().position(), target.position(), truck.DistanceThreeShoot());
}

// The results are written through direction and goal, so they land in the calling state's own
// variables; the frame time goes in with rotateSpeed.
void TruckDigBaseState::turnToward(TruckDigStateManager& truck, const SceneObject& target,
                                   float rotateSpeed, Vec3& direction, Quat& goal) {
    turnBodyToward(truck.body(), target.position(), rotateSpeed, truck.engine().time().deltaTime,
                   direction, goal);
}

}  // namespace regolith
