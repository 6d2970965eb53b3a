// Vector, rotation and colour maths for the game, on top of glm.
// World axes: X right, Y up, Z forward (left-handed); angles in data are degrees.
// Euler angles apply Z, then X, then Y; look rotations turn +Z along a direction.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <optional>
#include <string_view>

namespace regolith {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Channels 0..1, as written in "#RRGGBBAA" (or "#RRGGBB", opaque).
struct Color {
    float r, g, b, a;

    // Empty for anything other than '#' followed by six or eight hex digits.
    static std::optional<Color> fromHex(std::string_view hex);

    friend bool operator==(const Color&, const Color&) = default;
};

// Turns +Z onto forward with +Y as close to up as possible; identity for a zero forward. When
// forward is parallel to up, the shortest turn from +Z onto forward is used.
Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
// The look rotation of an object at from that faces target.
Quat lookAtPoint(Vec3 from, Vec3 target, Vec3 up = {0, 1, 0});
// Spherical interpolation with t clamped to 0..1, along the shorter way; t >= 1 gives to exactly.
Quat slerpClamped(Quat from, Quat to, float t);
// Degrees about each axis, applied Z, then X, then Y.
Quat fromEuler(Vec3 degrees);
// The inverse of fromEuler, each angle in 0..360 (for dumps and the inspector's view).
Vec3 toEuler(Quat rotation);

// Inline, as the two below: called for every moving thing in every frame (arrival tests, camera
// distances, world matrices), where the call cost more than the sums.
inline Vec3 rotate(Quat rotation, Vec3 vector) {
    return rotation * vector;
}
inline float distance(Vec3 a, Vec3 b) {
    return glm::distance(a, b);
}
// Inline: every position, rotation and scale of a scene file is checked with it.
inline bool isFinite(Vec3 vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}
// Translation * rotation * scale: the object-to-parent matrix of a scene object.
inline Mat4 trs(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 matrix = glm::mat4_cast(rotation);
    matrix[0] *= scale.x;
    matrix[1] *= scale.y;
    matrix[2] *= scale.z;
    matrix[3] = glm::vec4{position, 1.0f};
    return matrix;
}

}  // namespace regolith
