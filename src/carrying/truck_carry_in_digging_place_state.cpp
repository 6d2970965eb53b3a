/*
 * Steers a truck through one red route of a loading place and hands over to MoveBlackPoint. Place,
 * route and point are kept between trips, and each entry asks for the successor of the kept one.
 */
#include "carrying/truck_carry_in_digging_place_state.h"

#include "carrying/carry_general_digging_point.h"
#include "carrying/carry_parent_point.h"
#include "carrying/red_child_point.h"
#include "carrying/route_points.h"
#include "carrying/truck_carry_state_manager.h"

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
    driveToward(stateManager, *target);
    if (hasArrivedAt(stateManager, *target)) {
        currentChild = routePart<RedChildPoint>(currentWayPoint, "RedChildPoint")
                           .GetChildObjectForMoving(currentChild);
        // The route's last point is never driven onto: it is aimed at on the way out.
        if (currentChild->siblingIndex() + 1 >= route->childCount())
            stateManager.SwitchState(stateManager.MoveBlackPoint);
    }
    // Also runs after a switch, turning the truck toward the last point.
    if (SceneObject* next = currentChild.get())
        turnToward(stateManager, *next, rotateSpeed, directionWayPoints, rotationGoal);
}

void TruckCarryInDiggingPlaceState::ExitsState(TruckCarryStateManager& /*stateManager*/) {}

}  // namespace regolith
