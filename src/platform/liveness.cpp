/*
 * Makes an id in a new slot, whose generation goes from 0 to 1.
 */
#include "platform/liveness.h"

namespace regolith {

LifeId Liveness::acquireNew() {
    const auto slot = static_cast<std::uint32_t>(generations_.size());
    generations_.push_back(0);
    return {slot, nextGeneration(slot)};
}

}  // namespace regolith
