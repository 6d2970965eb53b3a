// A digging state of the digging truck: drives the dig rows (TruckDigRowState) and, at the end of
// the place's second-to-last row or later, hands over to the first digging state, DiggingPlace.
// Listens to nothing; raises nothing.
#pragma once

#include "digging/truck_dig_row_state.h"

namespace regolith {

class TruckDigInDiggingPlaceSecondState final : public TruckDigRowState {
  protected:
    TruckDigBaseState& followingState(TruckDigStateManager& truckDigStateManager) override;
};

}  // namespace regolith
