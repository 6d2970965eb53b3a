// A half-line in world space: cameras cast them through screen points, planes catch them.
#pragma once

#include "platform/math.h"

namespace regolith {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length when made by a camera

    Vec3 at(float distanceAlong) const { return origin + direction * distanceAlong; }
};

}  // namespace regolith
