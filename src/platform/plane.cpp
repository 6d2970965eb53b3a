// Ray-plane intersection; a ray closer to parallel than the epsilon never meets the plane.
#include "platform/plane.h"

#include <cmath>

namespace regolith {
namespace {

constexpr float kParallelEpsilon = 1e-6f;

}  // namespace

Plane::Plane(Vec3 planeNormal, float distanceFromOrigin)
    : normal(glm::normalize(planeNormal)), distance(distanceFromOrigin) {}

Plane::Plane(Vec3 planeNormal, Vec3 pointOnPlane)
    : normal(glm::normalize(planeNormal)), distance(-glm::dot(normal, pointOnPlane)) {}

bool Plane::raycast(const Ray& ray, float& enter) const {
    float approach = glm::dot(ray.direction, normal);
    if (std::abs(approach) < kParallelEpsilon) {
        enter = 0;
        return false;
    }
    enter = -distanceTo(ray.origin) / approach;
    return enter > 0;
}

}  // namespace regolith
