/*
 * Keeps a truck tied to one building over several trips. Entry picks a building only when no tie
 * is held, then counts the trip and takes a target on the black route; updates follow that route
 * to its end and switch to GreenPointState. The building's full-count event ends the tie by
 * clearing a flag alone, so the routes, spot and building already taken stay readable for the trip
 * under way.
 */
#include "carrying/truck_carry_move_black_point_state.h"

#include "carrying/black_first_moving_points.h"
#include "carrying/carry_child_point.h"
#include "carrying/object_pooler.h"
#include "carrying/route_points.h"
#include "carrying/truck_carry_state_manager.h"
#include "carrying/white_point_turn_back.h"
#include "city/carry_build_index_point.h"
#include "city/city_building_controller.h"
#include "city/city_point_parent.h"
#include "city/enabling_bricks.h"
#include "city/get_child_bricks_position.h"

namespace regolith {

// Ties the truck to the building under construction. False when the city has no building left to
// give: the truck then holds no targets and stays where it stands.
bool TruckCarryMoveBlackPointState::choose(TruckCarryStateManager& truck) {
    // Both routes are taken before the green point, because taking a last spot there would already
    // point them at the next building.
    currentWhiteWayPoint = truck.Incapsulate_WhiteTurnBack()->GetChildObjectForMoving(nullptr);
    currentWayPoint = truck.Incapsulate_BlackFirstMoving()->GetChildObjectForMoving(nullptr);
    childCount = currentWayPoint ? static_cast<int>(currentWayPoint->childCount()) : 0;
    currentGreenPoint = truck.Incapsulate_CityPointParent()->GetChildObjectForMoving(nullptr);
    if (!currentGreenPoint) return false;
    // Taking the green point's last spot moves the routes and green points on to the next
    // building within this call; this truck keeps what it has taken.
    currentGreenPointChild =
        routePart<CarryBuildIndexPoint>(currentGreenPoint, "CarryBuildIndexPoint")
            .GetChildObjectForMoving(nullptr);
    // The green point request above sent out its building index before any spot was taken, so the
    // controller still hands out the same building even when this truck took the last spot.
    CityBuildingController* city = CityBuildingController::Instance();
    currentBuildingBrick = city ? city->GetChildObject(currentBuildingBrick) : nullptr;
    if (!currentBuildingBrick) return false;
    enablingBricks = &routePart<EnablingBricks>(currentBuildingBrick, "EnablingBricks");
    getChildBrickPosition = &routePart<regolith::GetChildBricksPosition>(currentBuildingBrick,
                                                                         "GetChildBricksPosition");
    enablingBricks->OnCountTruckIsFull.subscribe(
        this, &TruckCarryMoveBlackPointState::TruckCarryChooseGreenPointState_OnEnablingFinished);
    truck.Incapsulate_ObjectPooler()->Pooolling();
    // Set only here, so a choice that gave up earlier leaves the truck untied and is tried again
    // at the next entry.
    isChoosedBlackPoint = true;
    return true;
}

void TruckCarryMoveBlackPointState::EnterState(TruckCarryStateManager& truck) {
    if (!isChoosedBlackPoint && !choose(truck)) {
        currentChild = nullptr;
        return;
    }
    // Comes after the subscription in choose, so this truck hears the event even if its own count
    // fills the building. The tie then ends, but this trip goes on and the next entry chooses
    // anew.
    enablingBricks->IncreaseAndCheckTruckCount();
    childPoint = &routePart<CarryChildPoint>(currentWayPoint, "CarryChildPoint");
    currentChild = childPoint->GetChildObjectForMoving(nullptr);
}

void TruckCarryMoveBlackPointState::UpdateState(TruckCarryStateManager& truck) {
    if (reachedRouteEnd(truck, {childPoint, currentChild, childCount, rotateSpeed,
                                directionWayPoints, rotationGoal}))
        truck.SwitchState(truck.GreenPointState);
}

void TruckCarryMoveBlackPointState::ExitsState(TruckCarryStateManager& /*truck*/) {}

void TruckCarryMoveBlackPointState::TruckCarryChooseGreenPointState_OnEnablingFinished() {
    isChoosedBlackPoint = false;
    if (EnablingBricks* building = enablingBricks.get())
        building->OnCountTruckIsFull.unsubscribe(
            this,
            &TruckCarryMoveBlackPointState::TruckCarryChooseGreenPointState_OnEnablingFinished);
}

}  // namespace regolith
