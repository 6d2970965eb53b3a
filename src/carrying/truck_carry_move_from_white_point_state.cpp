/*
 * Drives the white route that MoveBlackPoint stored when it chose the building, so that state must
 * have made its choice before this one is entered. Entry picks a target on the route and its point
 * count, and updates step along it until the switch to InDiggingPlace.
 */
#include "carrying/truck_carry_move_from_white_point_state.h"

#include "carrying/carry_child_point.h"
#include "carrying/route_points.h"
#include "carrying/truck_carry_state_manager.h"
#include "city/city_building_controller.h"

namespace regolith {

void TruckCarryMoveFromWhitePointState::EnterState(TruckCarryStateManager& truck) {
    stateManager = &truck;
    currentWayPoint = truck.MoveBlackPoint.CurrentWhiteWaaayPoint();
    // The building is empty once the city is complete; the drive does not depend on it.
    if (CityBuildingController* city = CityBuildingController::Instance())
        currentBuildingBrick = city->GetChildObject(currentBuildingBrick);
    childPoint = &routePart<CarryChildPoint>(currentWayPoint, "CarryChildPoint");
    currentChild = childPoint->GetChildObjectForMoving(nullptr);
    childCount = static_cast<int>(currentWayPoint->childCount());
}

void TruckCarryMoveFromWhitePointState::UpdateState(TruckCarryStateManager& truck) {
    if (reachedRouteEnd(truck, {childPoint, currentChild, childCount, rotateSpeed,
                                directionWayPoints, rotationGoal}))
        truck.SwitchState(truck.InDiggingPlace);
}

void TruckCarryMoveFromWhitePointState::ExitsState(TruckCarryStateManager& /*truck*/) {}

}  // namespace regolith
