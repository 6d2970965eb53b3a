// Liveness of engine-owned things (scene objects, components): a generation per slot, so that a
// weak handle or an event subscription can tell, without touching the target, that it is gone.
#pragma once

#include <cstdint>
#include <vector>

namespace regolith {

struct LifeId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 never names anything alive
    friend bool operator==(LifeId, LifeId) = default;
};

class Liveness {
  public:
    static LifeId acquire();
    static void release(LifeId id);
    static bool alive(LifeId id) {
        return id.generation != 0 && id.slot < generations().size() &&
               generations()[id.slot] == id.generation;
    }

  private:
    static std::vector<std::uint32_t>& generations();
    static std::vector<std::uint32_t>& freeSlots();
};

}  // namespace regolith
