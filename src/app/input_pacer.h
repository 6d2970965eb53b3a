// Hands the window's input events to the frames in an order the game can see: a finger is pressed
// or released at most once a frame, and it moves only in a frame after the one that pressed it.
// On a slow frame (a loaded machine, a scene loading) a quick tap or drag would otherwise arrive
// whole in one frame: a drag with no frame of movement pans nothing. Events keep their order; a
// held event holds the ones behind it, and every frame takes at least one. Nothing is allocated
// per frame once the lists have grown to a frame's events: a player tapping away costs nothing.
#pragma once

#include <cstddef>
#include <vector>

#include "render/input_event.h"

namespace regolith {

class InputPacer {
  public:
    void push(const std::vector<render::InputEvent>& events);
    // Replaces `out` with the events this frame takes; the rest wait for the next frames.
    void take(std::vector<render::InputEvent>& out);
    bool waiting() const { return next_ < waiting_.size(); }

  private:
    std::vector<render::InputEvent> waiting_;  // those before next_ are taken
    std::size_t next_ = 0;
    std::vector<int> changed_, moved_;  // fingers seen in the frame being taken
};

}  // namespace regolith
