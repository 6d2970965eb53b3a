/*
 * Drives one row after another, asking GeneralDiggingParent for the place, the place for a row and
 * the row for a point. Row progress lives in the place, not here, so the other digging state
 * continues where this one stopped.
 */
#include "digging/truck_dig_row_state.h"

#include "digging/digging_place_child_point.h"
#include "digging/digging_place_parent_way_points.h"
#include "digging/general_digging_parent.h"
#include "digging/truck_dig_state_manager.h"

namespace regolith {

void TruckDigRowState::EnterState(TruckDigStateManager& truckDigStateManager) {
    takeNextRow(truckDigStateManager);
    // Counted on entry only; taking further rows within the state leaves it unchanged.
    childCount = currentWayPoints ? static_cast<int>(currentWayPoints->childCount()) : 0;
}

void TruckDigRowState::UpdateState(TruckDigStateManager& truckDigStateManager) {
    SceneObject* target = current.get();
    if (!target) return;
    driveToward(truckDigStateManager, *target);
    if (hasArrivedAt(truckDigStateManager, *target)) {
        // With 4 points, sibling positions 0 to 2 lead to the next point and position 3 ends the
        // row.
        if (static_cast<int>(target->siblingIndex()) < childCount - 1) {
            takeNextPoint();
        } else if (placeHasRowsBeforeItsLast()) {
            takeNextRow(truckDigStateManager);
        } else {
            truckDigStateManager.SwitchState(followingState(truckDigStateManager));
        }
    }
    // Also in the frame of a hand-over: this state's own target, the end of the row just dug.
    if (SceneObject* next = current.get())
        turnToward(truckDigStateManager, *next, rotateSpeed, directionWayPoints, rotationGoal);
}

void TruckDigRowState::takeNextRow(TruckDigStateManager& truckDigStateManager) {
    // The place is asked first because this call may advance the layer. If any link below is
    // missing, current ends up null and UpdateState does nothing.
    generalParent = truckDigStateManager.GeneralDiggingParent()->GetChildPoint(current);
    auto* place =
        generalParent ? generalParent->getComponent<DiggingPlaceParentWayPoints>() : nullptr;
    currentWayPoints = place ? place->GetChildObject(currentWayPoints) : nullptr;
    auto* row =
        currentWayPoints ? currentWayPoints->getComponent<DiggingPlaceChildPoint>() : nullptr;
    current = row ? row->GetChildComponent(nullptr) : nullptr;
}

void TruckDigRowState::takeNextPoint() {
    auto* row =
        currentWayPoints ? currentWayPoints->getComponent<DiggingPlaceChildPoint>() : nullptr;
    if (row) current = row->GetChildComponent(current);
}

bool TruckDigRowState::placeHasRowsBeforeItsLast() const {
    const SceneObject* place = generalParent.get();
    const auto* rows = place ? place->getComponent<DiggingPlaceParentWayPoints>() : nullptr;
    // In a place of 8 rows, Index() is 7 once the seventh is handed out; 7 < 7 fails, so the
    // following state takes the eighth.
    return rows && rows->Index() < static_cast<int>(place->childCount()) - 1;
}

}  // namespace regolith
