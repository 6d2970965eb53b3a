// Look rotation, clamped slerp and Euler conversion in the left-handed, Z-X-Y convention;
// colour parsing from hex text.
#include "platform/math.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace regolith {
namespace {

constexpr float kParallelEpsilon = 1e-6f;
constexpr float kLerpThreshold = 0.9995f;

// 0..15, or -1 for a character that is not a hex digit.
constexpr int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// By table: a scene file gives tens of thousands of colours (every brick has one).
struct HexTables {
    std::array<std::int8_t, 256> digit{};
    std::array<float, 256> channel{};  // byte / 255, as the division gives it
};

constexpr HexTables makeHexTables() {
    HexTables tables;
    for (int c = 0; c < 256; ++c)
        tables.digit[c] = static_cast<std::int8_t>(hexDigit(static_cast<char>(c)));
    for (int byte = 0; byte < 256; ++byte) tables.channel[byte] = static_cast<float>(byte) / 255.0f;
    return tables;
}

constexpr HexTables kHex = makeHexTables();

float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // A tiny negative angle wraps to 360 in float; -0 would print as "-0".
    if (wrapped >= 360.0f || wrapped == 0.0f) wrapped = 0.0f;
    return wrapped;
}

// The smallest rotation that takes +Z onto the unit vector direction.
Quat shortestTurnFromForward(Vec3 direction) {
    Vec3 axis = glm::cross(Vec3{0, 0, 1}, direction);
    float axisLength = glm::length(axis);
    if (axisLength > kParallelEpsilon) {
        float angle = std::atan2(axisLength, direction.z);
        return glm::angleAxis(angle, axis / axisLength);
    }
    return direction.z > 0.0f ? Quat{1, 0, 0, 0} : Quat{0, 0, 1, 0};
}

}  // namespace

// Each pair read in place, without a loop (see the tables above).
std::optional<Color> Color::fromHex(std::string_view hex) {
    const std::size_t size = hex.size();
    if ((size != 7 && size != 9) || hex[0] != '#') return std::nullopt;
    // A pair's byte, or negative when either digit is not hex (a digit's -1 spreads through).
    auto byteAt = [text = hex.data()](std::size_t at) {
        return kHex.digit[static_cast<unsigned char>(text[at])] * 16 |
               kHex.digit[static_cast<unsigned char>(text[at + 1])];
    };
    const int r = byteAt(1), g = byteAt(3), b = byteAt(5);
    const int a = size == 9 ? byteAt(7) : 255;
    if ((r | g | b | a) < 0) return std::nullopt;
    return Color{
        kHex.channel[static_cast<std::size_t>(r)], kHex.channel[static_cast<std::size_t>(g)],
        kHex.channel[static_cast<std::size_t>(b)], kHex.channel[static_cast<std::size_t>(a)]};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    float length = glm::length(forward);
    if (!(length > 0.0f)) return Quat{1, 0, 0, 0};
    Vec3 z = forward / length;
    Vec3 side = glm::cross(up, z);
    float sideLength = glm::length(side);
    if (!(sideLength > kParallelEpsilon)) return shortestTurnFromForward(z);
    Vec3 x = side / sideLength;
    Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3{x, y, z}));
}

Quat lookAtPoint(Vec3 from, Vec3 target, Vec3 up) {
    return lookRotation(target - from, up);
}

Quat slerpClamped(Quat from, Quat to, float t) {
    if (!(t > 0.0f)) return from;
    if (t >= 1.0f) return to;
    float cosAngle = glm::dot(from, to);
    if (cosAngle < 0.0f) {
        to = -to;
        cosAngle = -cosAngle;
    }
    // Nearly equal rotations: sin(angle) is too small to divide by.
    if (cosAngle > kLerpThreshold) return glm::normalize(from + (to - from) * t);
    float angle = std::acos(cosAngle);
    float sinAngle = std::sin(angle);
    Quat blended =
        from * (std::sin((1.0f - t) * angle) / sinAngle) + to * (std::sin(t * angle) / sinAngle);
    return glm::normalize(blended);
}

Quat fromEuler(Vec3 degrees) {
    Vec3 radians = glm::radians(degrees);
    Quat aboutX = glm::angleAxis(radians.x, Vec3{1, 0, 0});
    Quat aboutY = glm::angleAxis(radians.y, Vec3{0, 1, 0});
    Quat aboutZ = glm::angleAxis(radians.z, Vec3{0, 0, 1});
    return aboutY * aboutX * aboutZ;
}

Vec3 toEuler(Quat rotation) {
    // With R = Ry * Rx * Rz: R[row 1][col 2] = -sin x, and y, z follow from the rest of row 1
    // and column 2 unless cos x is zero (gimbal lock), where z is taken as 0.
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    Vec3 degrees = glm::degrees(Vec3{x, y, z});
    return {wrapDegrees(degrees.x), wrapDegrees(degrees.y), wrapDegrees(degrees.z)};
}

}  // namespace regolith
