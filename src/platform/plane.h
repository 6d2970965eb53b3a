// An infinite plane: the points p with dot(normal, p) + distance = 0. Game code casts camera rays
// on it to turn screen points into world points (the touch camera's pan plane).
#pragma once

#include "platform/math.h"
#include "platform/ray.h"

namespace regolith {

struct Plane {
    Vec3 normal{0, 1, 0};  // unit length
    float distance = 0;

    Plane() = default;
    Plane(Vec3 planeNormal, float distanceFromOrigin);  // the normal is normalised
    Plane(Vec3 planeNormal, Vec3 pointOnPlane);

    // Signed: positive on the side the normal points to.
    float distanceTo(Vec3 point) const { return glm::dot(normal, point) + distance; }

    // True when the ray meets the plane ahead of its origin; `enter` is then the distance along
    // the ray. Behind the origin: false, with `enter` negative. Parallel: false, `enter` 0.
    bool raycast(const Ray& ray, float& enter) const;
};

}  // namespace regolith
