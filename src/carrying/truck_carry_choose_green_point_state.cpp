/*
 * Drives at one point while testing arrival at another, which lets the truck roll through its spot
 * already lined up.
 */
#include "carrying/truck_carry_choose_green_point_state.h"

#include "carrying/carry_child_point.h"
#include "carrying/route_points.h"
#include "carrying/truck_carry_state_manager.h"

namespace regolith {

void TruckCarryChooseGreenPointState::EnterState(TruckCarryStateManager& truck) {
    // The spot must be fetched first, as it supplies the heading point. Passing the previous
    // heading point makes successive trips take the spot's children in turn.
    currentChild = truck.MoveBlackPoint.CurrentGreenPointChild();
    juniorChild = routePart<CarryChildPoint>(currentChild, "CarryChildPoint")
                      .GetChildObjectForMoving(juniorChild);
}

void TruckCarryChooseGreenPointState::UpdateState(TruckCarryStateManager& truck) {
    SceneObject* spot = currentChild.get();
    if (!spot) return;
    // A spot without a heading point is driven onto itself.
    SceneObject* heading = juniorChild ? juniorChild.get() : spot;
    driveToward(truck, *heading);
    // The switch does not end the step; the turn below still runs in this frame.
    if (hasArrivedAt(truck, *spot)) truck.SwitchState(truck.buildState);
    turnToward(truck, *heading, rotateSpeed, directionWayPoints, rotationGoal);
}

void TruckCarryChooseGreenPointState::ExitsState(TruckCarryStateManager& /*truck*/) {}

}  // namespace regolith
