// One finger on the screen in one frame. Positions are pixels from the bottom-left corner, y up.
#pragma once

#include "platform/math.h"

namespace regolith {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
};

}  // namespace regolith
