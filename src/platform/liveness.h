// Liveness of engine-owned things (scene objects, components): a generation per slot, so that a
// weak handle or an event subscription can tell, without touching the target, that it is gone.
// Inline: a scene load takes an id for every object and every component it makes, and every
// Ref read asks for one.
#pragma once

#include <cstdint>
#include <vector>

namespace regolith {

struct LifeId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 never names anything alive
    friend bool operator==(LifeId, LifeId) = default;
};

// Names no slot the tables can reach, so never anything alive. A thing whose id is taken only
// when first asked for keeps it once gone, if it never had one: asked late, through a pointer
// kept too long, it must not take a fresh id that reads as alive.
inline constexpr LifeId kGoneLifeId{0xFFFFFFFFu, 1};

class Liveness {
  public:
    static LifeId acquire() {
        if (freeSlots_.empty()) return acquireNew();
        const std::uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return {slot, nextGeneration(slot)};
    }
    static void release(LifeId id) {
        if (!alive(id)) return;
        generations_[id.slot] += 1;
        freeSlots_.push_back(id.slot);
    }
    static bool alive(LifeId id) {
        return id.generation != 0 && id.slot < generations_.size() &&
               generations_[id.slot] == id.generation;
    }

  private:
    static LifeId acquireNew();
    // Odd generations are alive, even ones dead: a released slot can never match an old id.
    static std::uint32_t nextGeneration(std::uint32_t slot) {
        std::uint32_t& generation = generations_[slot];
        generation += 1;
        if (generation == 0) generation = 1;
        return generation;
    }

    // Constant-initialised (empty vectors): usable from any static constructor.
    static inline std::vector<std::uint32_t> generations_;
    static inline std::vector<std::uint32_t> freeSlots_;
};

}  // namespace regolith
