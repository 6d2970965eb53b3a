/*
 * Moves and turns a truck for the states derived from this class, reading speed, arrival distance
 * and frame time anew for each step. A state can combine the single steps itself or let
 * reachedRouteEnd do a whole frame of route driving. The latter works on the caller's own fields
 * through the references in RouteLeg, so target, direction and goal carry over to the next frame.
 */
#include "carrying/truck_carry_abstract_state.h"

#include "carrying/carry_child_point.h"
#include "carrying/truck_carry_state_manager.h"
#include "platform/engine.h"
#include "vehicles/truck_movement.h"

namespace regolith {

// Gives a default LifeId until bindOwner has run, so binding must come before the state subscribes
// to anything.
LifeId TruckCarryAbstractState::lifeId() const {
    return owner_ ? owner_->lifeId() : LifeId{};
}

void TruckCarryAbstractState::driveToward(TruckCarryStateManager& truck,
                                          const SceneObject& target) {
    MovingBody body = truck.body();
    body.setPosition(driveStep(body.position(), target.position(), truck.Incapsulate_Speed(),
                               truck.engine().time().deltaTime));
}

bool TruckCarryAbstractState::hasArrivedAt(const TruckCarryStateManager& truck,
                                           const SceneObject& checkPoint) {
    return hasArrived(truck.body().position(), checkPoint.position(),
                      truck.Incapsulate_DistanceThreeShold());
}

void TruckCarryAbstractState::turnToward(TruckCarryStateManager& truck, const SceneObject& target,
                                         float rotateSpeed, Vec3& direction, Quat& goal) {
    turnBodyToward(truck.body(), target.position(), rotateSpeed, truck.engine().time().deltaTime,
                   direction, goal);
}

// The steps of driveToward, hasArrivedAt and turnToward, with one view of the body and one read of
// the target for the frame: nothing between them moves the truck's parent or a route point.
bool TruckCarryAbstractState::reachedRouteEnd(TruckCarryStateManager& truck, const RouteLeg& leg) {
    SceneObject* target = leg.target.get();
    if (!target) return false;
    MovingBody body = truck.body();
    const float deltaTime = truck.engine().time().deltaTime;
    const Vec3 targetAt = target->position();
    body.setPosition(driveStep(body.position(), targetAt, truck.Incapsulate_Speed(), deltaTime));
    // Tested after the move, so a point reached in this frame counts at once.
    if (hasArrived(body.position(), targetAt, truck.Incapsulate_DistanceThreeShold())) {
        // With childCount 5, arrival at place 4 ends the route and leaves the target unchanged,
        // while arrival at place 3 goes on to the next point.
        if (static_cast<int>(target->siblingIndex()) >= leg.childCount - 1) return true;
        leg.target = leg.route->GetChildObjectForMoving(leg.target);
    }
    // The target may just have been replaced, and only an unchanged one can reuse targetAt.
    if (SceneObject* next = leg.target.get())
        turnBodyToward(body, next == target ? targetAt : next->position(), leg.rotateSpeed,
                       deltaTime, leg.direction, leg.goal);
    return false;
}

}  // namespace regolith
