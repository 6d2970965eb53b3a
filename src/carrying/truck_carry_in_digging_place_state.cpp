#include "carrying/truck_carry_in_digging_place_state.h"

#include "carrying/carry_general_digging_point.h"
#include "carrying/carry_parent_point.h"
#include "carrying/red_child_point.h"
#include "carrying/route_points.h"
#include "carrying/truck_carry_state_manager.h"
#include "platform/engine.h"
#include "vehicles/truck_movement.h"

namespace regolith {

void TruckCarryInDiggingPlaceState::EnterState(TruckCarryStateManager& stateManager) {
    // The order is fixed: the place supplies the route, and the route supplies the point.
    generalDigging = stateManager.GeneralDiggingin()->GetChildPoint(generalDigging);
    currentWayPoint = routePart<CarryParentPoint>(generalDigging, "CarryParentPoint")
                          .GetChildObjectForMoving(currentWayPoint);
    currentChild = routePart<RedChildPoint>(currentWayPoint, "RedChildPoint")
                       .GetChildObjectForMoving(currentChild);
}

void TruckCarryInDiggingPlaceState::UpdateState(TruckCarryStateManager& stateManager) {
    SceneObject* target = currentChild.get();
    SceneObject* route = currentWayPoint.get();
    if (!target || !route) return;
    // One view of the body and one read of the target for the frame, as on the black and white
    // routes; but a switch runs the next state's entry, after which both are taken afresh.
    MovingBody body = stateManager.body();
    const float deltaTime = stateManager.engine().time().deltaTime;
    const Vec3 targetAt = target->position();
    body.setPosition(
        driveStep(body.position(), targetAt, stateManager.Incapsulate_Speed(), deltaTime));
    bool switched = false;
    if (hasArrived(body.position(), targetAt, stateManager.Incapsulate_DistanceThreeShold())) {
        currentChild = routePart<RedChildPoint>(currentWayPoint, "RedChildPoint")
                           .GetChildObjectForMoving(currentChild);
        // The route's last point is never driven onto: it is aimed at on the way out.
        if (currentChild->siblingIndex() + 1 >= route->childCount()) {
            stateManager.SwitchState(stateManager.MoveBlackPoint);
            switched = true;
        }
    }
    SceneObject* next = currentChild.get();
    if (!next) return;
    if (switched) {
        turnToward(stateManager, *next, rotateSpeed, directionWayPoints, rotationGoal);
    } else {
        turnBodyToward(body, next == target ? targetAt : next->position(), rotateSpeed, deltaTime,
                       directionWayPoints, rotationGoal);
    }
}

void TruckCarryInDiggingPlaceState::ExitsState(TruckCarryStateManager& /*stateManager*/) {}

}  // namespace regolith
