// An axis-aligned box in world space: what the contact broadphase files volumes by.
// Touching bounds overlap, as touching shapes do.
#pragma once

#include "platform/math.h"

namespace regolith {

struct ContactBounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};

    bool overlaps(const ContactBounds& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
               other.min.y <= max.y && min.z <= other.max.z && other.min.z <= max.z;
    }
};

}  // namespace regolith
