/*
 * Returns to DiggingPlace, which closes the cycle between the two digging states without repeating
 * the approach.
 */
#include "digging/truck_dig_in_digging_place_second_state.h"

#include "digging/truck_dig_state_manager.h"

namespace regolith {

TruckDigBaseState& TruckDigInDiggingPlaceSecondState::followingState(
    TruckDigStateManager& truckDigStateManager) {
    return truckDigStateManager.DiggingPlace;
}

}  // namespace regolith
