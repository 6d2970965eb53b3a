// A rectangle on the screen in pixels from the bottom-left corner, y up: what the UI model
// hands the renderer and the hit test.
#pragma once

#include "platform/math.h"

namespace regolith {

struct Rect {
    Vec2 min{0, 0};
    Vec2 size{0, 0};

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    // Edges included, so a touch on the border of a full-screen widget still hits it.
    bool contains(Vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x &&
               point.y <= min.y + size.y;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace regolith
