/*
 * Follows the approach route by swapping its target each time the truck arrives. Entering fetches
 * the way point, its route and the first target in that order, each depending on the one before.
 */
#include "digging/truck_dig_move_digging_place.h"

#include "digging/dig_first_child_point.h"
#include "digging/truck_dig_state_manager.h"
#include "digging/way_points.h"

namespace regolith {

void TruckDigMoveDiggingPlace::EnterState(TruckDigStateManager& truckDigStateManager) {
    currentWayPoint =
        truckDigStateManager.IncapsulateWayPoints()->GetNextWayPoints(currentWayPoint);
    digrstChild = currentWayPoint ? currentWayPoint->getComponent<DigFirstChildPoint>() : nullptr;
    currentChildPoint = digrstChild ? digrstChild->GetChildComponent(nullptr) : nullptr;
}

void TruckDigMoveDiggingPlace::UpdateState(TruckDigStateManager& truckDigStateManager) {
    SceneObject* target = currentChildPoint.get();
    if (target) driveToward(truckDigStateManager, *target);
    const DigFirstChildPoint* route = digrstChild.get();
    // Without a route this is -1, and the else branch switches to digging on the first update.
    const int lastPoint = route ? static_cast<int>(route->Child().size()) - 1 : -1;
    if (route && route->Index() < lastPoint) {
        if (target && hasArrivedAt(truckDigStateManager, *target))
            currentChildPoint = digrstChild->GetChildComponent(currentChildPoint);
        // The target is read again because arrival may have replaced it: the truck then drives to
        // the old point and turns to the new one in the same frame.
        if (SceneObject* next = currentChildPoint.get())
            turnToward(truckDigStateManager, *next, rotateSpeed, directionWayPoints, rotationGoal);
    } else {
        // The last approach point is the target: it is aimed at, never driven onto.
        truckDigStateManager.SwitchState(truckDigStateManager.DiggingPlace);
    }
}

}  // namespace regolith
