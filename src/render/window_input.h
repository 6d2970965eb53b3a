// Turns SDL's event queue into InputEvents: the left mouse button as finger 0, SDL touch
// fingers as 1, 2, ..., positions scaled from window points to drawable pixels and flipped to
// a bottom-left origin. Pointers still down when focus goes are released, so none sticks.
#pragma once

#include "render/finger_slots.h"
#include "render/input_event.h"
#include "render/window_context.h"

#include <cstdint>
#include <vector>

namespace regolith::render {

// A point in window coordinates (y down, logical points) as drawable pixels, y up.
Vec2 windowToPixels(Vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawableSize);
// A touch position normalised to 0..1 over the window (y down) as drawable pixels, y up.
Vec2 normalizedToPixels(Vec2 normalized, glm::ivec2 drawableSize);

class WindowInput {
  public:
    // Appends every event waiting in SDL's queue to out, translated; others are dropped.
    void poll(const WindowContext& window, std::vector<InputEvent>& out);

  private:
    void releaseAll(std::vector<InputEvent>& out);
    void mouseButton(bool down, Vec2 position, std::vector<InputEvent>& out);
    void finger(InputKind kind, std::int64_t systemId, Vec2 position, std::vector<InputEvent>& out);

    FingerSlots fingers_;
    bool mouseDown_ = false;
    Vec2 mousePosition_{0, 0};
};

}  // namespace regolith::render
