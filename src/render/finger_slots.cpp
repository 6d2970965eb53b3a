// A short linear table: there are rarely more than two or three fingers on a phone screen.
#include "render/finger_slots.h"

namespace regolith::render {

int FingerSlots::find(std::int64_t systemId) const {
    // used_ must be checked too, since a released slot keeps its old system id. Adding 1 leaves 0
    // free to mean "not found".
    for (std::size_t slot = 0; slot < slots_.size(); ++slot)
        if (used_[slot] && slots_[slot] == systemId) return static_cast<int>(slot) + 1;
    return 0;
}

int FingerSlots::press(std::int64_t systemId) {
    // A repeated press of a finger already down keeps its id.
    if (const int known = find(systemId)) return known;
    std::size_t slot = 0;
    while (slot < used_.size() && used_[slot]) ++slot;
    // No gap was found, so both vectors grow together. With ids 1, 2 and 3 down and 2 released,
    // the next finger takes 2 and nothing grows.
    if (slot == used_.size()) {
        slots_.push_back(0);
        used_.push_back(false);
    }
    slots_[slot] = systemId;
    used_[slot] = true;
    return static_cast<int>(slot) + 1;
}

int FingerSlots::release(std::int64_t systemId) {
    const int id = find(systemId);
    if (id != 0) used_[static_cast<std::size_t>(id - 1)] = false;
    return id;
}

std::vector<int> FingerSlots::releaseAll() {
    std::vector<int> ids;
    for (std::size_t slot = 0; slot < used_.size(); ++slot) {
        if (used_[slot]) ids.push_back(static_cast<int>(slot) + 1);
        used_[slot] = false;
    }
    return ids;
}

}  // namespace regolith::render
