// One live particle as the frame draws it: where it is in the world, how big, its colour and how
// it blends. Particle effects keep their particles in these records (particle_batch.h), so that
// drawing them is a copy of whole runs, not a conversion of each.
#pragma once

#include "platform/math.h"

namespace regolith {

struct DrawnParticle {
    Vec3 position{0, 0, 0};  // in the world
    float size = 1;          // world units across
    Color color{1, 1, 1, 1};
    bool additive = false;  // adds light (sparks) instead of covering (dust)
};

}  // namespace regolith
