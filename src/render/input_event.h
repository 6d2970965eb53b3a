// What the window reports to the game loop, with SDL's types left behind: pointers (the mouse
// is finger 0, touch fingers are 1, 2, ...), wheel, the few keys the app uses, and window
// state changes. Positions are drawable pixels from the bottom-left corner, y up.
#pragma once

#include "platform/math.h"

#include <cstdint>

namespace regolith::render {

enum class InputKind : std::uint8_t {
    PointerDown,
    PointerMove,  // only while the pointer is down, as a finger on glass
    PointerUp,
    Wheel,
    Key,
    FocusLost,
    FocusGained,
    Minimized,
    Restored,
    Resized,  // the drawable size changed; read it from the window context
    Quit,
};

enum class InputKey : std::uint8_t { F3, F12, Escape };

struct InputEvent {
    InputKind kind = InputKind::PointerMove;
    int finger = 0;
    Vec2 position{0, 0};   // pointers and wheel
    float wheelDelta = 0;  // positive away from the user (zoom in)
    InputKey key = InputKey::Escape;
    bool ctrl =
        false;  // Ctrl held at a mouse press: the app may pair the mouse with a mirror finger
};

}  // namespace regolith::render
