// The covered region is the camera frustum cut by the slab floor <= y <= ceiling and by the
// distance along each corner ray: the four corner rays' stretches inside the slab span it, so
// their end points, seen from the light, bound it.
#include "render/shadow_projection.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace regolith::render {

namespace {

Vec3 unproject(const Mat4& inverseViewProjection, float x, float y, float z) {
    const glm::vec4 point = inverseViewProjection * glm::vec4(x, y, z, 1);
    return Vec3(point) / point.w;
}

// The part [enter, leave] of the ray origin + t * direction, 0 <= t <= length, inside the slab;
// false when it misses the slab.
bool insideSlab(Vec3 origin, Vec3 direction, float length, const ShadowReach& reach, float& enter,
                float& leave) {
    enter = 0;
    leave = length;
    if (std::abs(direction.y) < 1e-6f) return origin.y >= reach.floor && origin.y <= reach.ceiling;
    float toFloor = (reach.floor - origin.y) / direction.y;
    float toCeiling = (reach.ceiling - origin.y) / direction.y;
    if (toFloor > toCeiling) std::swap(toFloor, toCeiling);
    enter = std::max(enter, toFloor);
    leave = std::min(leave, toCeiling);
    return enter <= leave;
}

}  // namespace

bool viewTakesSunShadow(const CameraView& camera, const ShadowReach& reach) {
    return glm::inverse(camera.view)[3].y >= reach.lowestEye;
}

Mat4 fitSunShadow(const CameraView& camera, Vec3 lightDirection, int mapSize,
                  const ShadowReach& reach) {
    const Vec3 forward = glm::normalize(lightDirection);
    const Vec3 up = std::abs(forward.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Rotation only: the light's axes do not move with the camera, so texels stay put.
    const Mat4 lightView = glm::lookAtLH(Vec3(0), forward, up);

    const Mat4 inverseViewProjection = glm::inverse(camera.projection * camera.view);
    constexpr float kHuge = std::numeric_limits<float>::max();
    Vec3 low(kHuge), high(-kHuge);
    auto cover = [&](Vec3 world) {
        const Vec3 seen = Vec3(lightView * glm::vec4(world, 1));
        low = glm::min(low, seen);
        high = glm::max(high, seen);
    };
    for (int corner = 0; corner < 4; ++corner) {
        const float x = corner % 2 ? 1.0f : -1.0f, y = corner / 2 ? 1.0f : -1.0f;
        const Vec3 nearPoint = unproject(inverseViewProjection, x, y, -1);
        const Vec3 farPoint = unproject(inverseViewProjection, x, y, 1);
        const float length = std::min(glm::length(farPoint - nearPoint), reach.distance);
        const Vec3 direction = glm::normalize(farPoint - nearPoint);
        float enter = 0, leave = 0;
        if (!insideSlab(nearPoint, direction, length, reach, enter, leave)) continue;
        cover(nearPoint + direction * enter);
        cover(nearPoint + direction * leave);
    }
    if (low.x > high.x) {  // the camera sees nothing of the slab: cover the ground below it
        const Vec3 eye = Vec3(glm::inverse(camera.view)[3]);
        cover({eye.x - 1, reach.floor, eye.z - 1});
        cover({eye.x + 1, reach.ceiling, eye.z + 1});
    }

    // Square texels, the corner on the texel grid.
    const float extent = std::max(high.x - low.x, high.y - low.y) * 1.02f + 1e-3f;
    const float texel = extent / static_cast<float>(mapSize);
    const float left = std::floor((low.x + high.x - extent) * 0.5f / texel) * texel;
    const float bottom = std::floor((low.y + high.y - extent) * 0.5f / texel) * texel;
    const Mat4 projection = glm::orthoLH_NO(left, left + extent, bottom, bottom + extent,
                                            low.z - reach.towardSun, high.z + 1.0f);
    return projection * lightView;
}

}  // namespace regolith::render
