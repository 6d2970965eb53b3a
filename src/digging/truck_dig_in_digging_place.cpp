/*
 * Names secondDigState as the successor, so each hand-over from here enters the other digging
 * state.
 */
#include "digging/truck_dig_in_digging_place.h"

#include "digging/truck_dig_state_manager.h"

namespace regolith {

TruckDigBaseState& TruckDigInDiggingPlace::followingState(
    TruckDigStateManager& truckDigStateManager) {
    return truckDigStateManager.secondDigState;
}

}  // namespace regolith
