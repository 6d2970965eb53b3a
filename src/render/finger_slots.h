// Gives each touch finger a small, stable id while it is down: the lowest free one from 1 up
// (0 is the mouse), so the game sees ids like 1 and 2, not the system's 64-bit handles.
#pragma once

#include <cstdint>
#include <vector>

namespace regolith::render {

class FingerSlots {
  public:
    // The finger's id, taking the lowest free one when it is new.
    int press(std::int64_t systemId);
    // Its id, or 0 when the finger is not down (its press was never seen).
    int find(std::int64_t systemId) const;
    // Frees the finger's id for reuse and returns it, 0 when it was not down.
    int release(std::int64_t systemId);
    // The ids of every finger down, in id order, freeing them all.
    std::vector<int> releaseAll();

  private:
    std::vector<std::int64_t> slots_;  // slots_[id - 1]: the system id holding it
    std::vector<bool> used_;
};

}  // namespace regolith::render
