// The event that tells the trucks of each speed purchase (the new digging speed, then the new
// carrying speed). It sits here, below the economy, so that the digging truck follows a purchase
// without including the economy, which is built on the digging (it earns from the dug bricks).
// `SpeedButton` raises it under the name the game gives it (`OnSpeedButtonPressed`): the same
// object. The speeds themselves are the player's progress's (progress/player_progress.h).
#pragma once

#include "platform/event.h"

namespace regolith {

struct TruckSpeeds {
    static inline Event<float, float> OnSpeedButtonPressed;  // digging speed, carrying speed
};

}  // namespace regolith
