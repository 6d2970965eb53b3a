#include "platform/liveness.h"

namespace regolith {

std::vector<std::uint32_t>& Liveness::generations() {
    static std::vector<std::uint32_t> table;
    return table;
}

std::vector<std::uint32_t>& Liveness::freeSlots() {
    static std::vector<std::uint32_t> slots;
    return slots;
}

LifeId Liveness::acquire() {
    auto& gens = generations();
    auto& free = freeSlots();
    std::uint32_t slot;
    if (free.empty()) {
        slot = static_cast<std::uint32_t>(gens.size());
        gens.push_back(0);
    } else {
        slot = free.back();
        free.pop_back();
    }
    // Odd generations are alive, even ones dead: a released slot can never match an old id.
    gens[slot] += 1;
    if (gens[slot] == 0) gens[slot] = 1;
    return {slot, gens[slot]};
}

void Liveness::release(LifeId id) {
    if (!alive(id)) return;
    generations()[id.slot] += 1;
    freeSlots().push_back(id.slot);
}

}  // namespace regolith
