// The two truck speeds that the speed upgrade sells, shared by the whole program, and the event
// that tells the trucks of each purchase (the new digging speed, then the new carrying speed).
// They sit here, below the economy, so that the digging truck follows a purchase without
// including the economy, which is built on the digging (it earns from the dug bricks).
// `SpeedButton` keeps, raises and stores them under the names the game gives them
// (`GeneralSpeed()`, `CarryGeneralSpeed()`, `OnSpeedButtonPressed`): these are the same objects.
#pragma once

#include "platform/event.h"

namespace regolith {

struct TruckSpeeds {
    static constexpr float kStartSpeed = 5;
    static constexpr float kStartCarrySpeed = 7;

    static inline float generalSpeed = kStartSpeed;
    static inline float carryGeneralSpeed = kStartCarrySpeed;
    static inline Event<float, float> OnSpeedButtonPressed;  // digging speed, carrying speed
};

}  // namespace regolith
