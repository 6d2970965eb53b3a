// Look rotation, clamped slerp, Euler order and colour parsing in the left-handed convention.
#include "platform/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace regolith {
namespace {

// Checks the rotation helpers mostly by what they do to vectors, since a quaternion's components
// are not unique to its rotation. Vectors are compared axis by axis and quaternions by the size of
// their dot product; two parameterised suites feed look directions and Euler angles through these
// helpers. The tests of lookRotation, slerpClamped and toEuler take fromEuler as their yardstick,
// so a change to its axis order or signs shows up in them too. Colour parsing stands apart and is
// compared exactly.
constexpr float kTolerance = 1e-5f;

void expectNear(Vec3 actual, Vec3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// q and -q are the same rotation.
void expectSameRotation(Quat actual, Quat expected) {
    // The dot of two unit quaternions is the cosine of half the angle between them. The cosine is
    // flat near 1, so a tolerance of 1e-5 admits about half a degree.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, kTolerance)
        << "actual w,x,y,z = " << actual.w << "," << actual.x << "," << actual.y << "," << actual.z;
}

struct LookCase {
    Vec3 forward;
    Vec3 up;
};

void PrintTo(const LookCase& c, std::ostream* out) {
    *out << "forward " << c.forward.x << "," << c.forward.y << "," << c.forward.z;
}

class LookRotationTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookRotationTest, TurnsForwardOntoDirectionWithUpKeptUp) {
    auto [forward, up] = GetParam();
    Quat q = lookRotation(forward, up);
    expectNear(rotate(q, {0, 0, 1}), glm::normalize(forward));
    EXPECT_NEAR(glm::length(q), 1.0f, kTolerance);
    Vec3 right = rotate(q, {1, 0, 0});
    Vec3 newUp = rotate(q, {0, 1, 0});
    // A right axis square to up still leaves two rolls, 180 degrees apart; the positive dot below
    // picks the upright one. It can be small: for forward (0, -5, 0.1) it is only about 0.02.
    EXPECT_NEAR(glm::dot(right, up), 0.0f, kTolerance) << "the roll is not level";
    EXPECT_GT(glm::dot(newUp, up), 0.0f) << "upside down";
}

// The directions include unnormalised ones, the exact reverse of +Z, one almost straight down, and
// one whose up is +X instead of +Y.
INSTANTIATE_TEST_SUITE_P(
    Directions, LookRotationTest,
    ::testing::Values(LookCase{{0, 0, 1}, {0, 1, 0}}, LookCase{{1, 0, 0}, {0, 1, 0}},
                      LookCase{{0, 0, -1}, {0, 1, 0}}, LookCase{{-3, 2, 4}, {0, 1, 0}},
                      LookCase{{0, -5, 0.1f}, {0, 1, 0}}, LookCase{{1, 1, 1}, {1, 0, 0}}));

TEST(LookRotation, MatchesEulerYawForHorizontalDirections) {
    // Left-handed: turning +Z toward +X is a positive turn about +Y.
    expectSameRotation(lookRotation({1, 0, 0}), fromEuler({0, 90, 0}));
    expectSameRotation(lookRotation({-1, 0, 0}), fromEuler({0, 270, 0}));
    expectSameRotation(lookRotation({0, 0, -2}), fromEuler({0, 180, 0}));
    // Positive pitch turns +Z toward -Y, so looking upward needs a negative angle.
    expectSameRotation(lookRotation({0, 1, 1}), fromEuler({-45, 0, 0}));
}

TEST(LookRotation, DegenerateDirections) {
    // A zero direction yields the identity, written with w first.
    expectSameRotation(lookRotation({0, 0, 0}), Quat{1, 0, 0, 0});
    // Forward parallel to up: no roll can be chosen, forward must still be met.
    for (Vec3 forward : {Vec3{0, 1, 0}, Vec3{0, -2, 0}}) {
        Quat q = lookRotation(forward);
        EXPECT_TRUE(isFinite(rotate(q, {1, 0, 0})));
        expectNear(rotate(q, {0, 0, 1}), glm::normalize(forward));
    }
    // What counts as parallel depends on the up passed in: here forward runs opposite to an up of
    // +Z.
    expectNear(rotate(lookRotation({0, 0, -1}, {0, 0, 1}), {0, 0, 1}), {0, 0, -1});
}

TEST(LookAtPoint, FacesTheTargetFromThePosition) {
    Quat q = lookAtPoint({1, 0, 1}, {4, 0, 5});
    // The offset is (3, 0, 4) with length 5, hence (0.6, 0, 0.8).
    expectNear(rotate(q, {0, 0, 1}), {0.6f, 0, 0.8f});
}

TEST(SlerpClamped, ClampsTheFactor) {
    Quat from = fromEuler({0, 10, 0});
    Quat to = fromEuler({0, 80, 0});
    // Exact equality is intended: at or beyond either end the input itself comes back, free of
    // rounding.
    EXPECT_EQ(slerpClamped(from, to, -1.0f), from);
    EXPECT_EQ(slerpClamped(from, to, 0.0f), from);
    EXPECT_EQ(slerpClamped(from, to, 1.0f), to);
    EXPECT_EQ(slerpClamped(from, to, 7.0f), to);
}

TEST(SlerpClamped, InterpolatesTheAngleEvenly) {
    Quat from{1, 0, 0, 0};
    Quat to = fromEuler({0, 90, 0});
    expectSameRotation(slerpClamped(from, to, 0.5f), fromEuler({0, 45, 0}));
    expectSameRotation(slerpClamped(from, to, 0.1f), fromEuler({0, 9, 0}));
    // Nearly equal rotations still move a fraction of the way.
    expectSameRotation(slerpClamped(from, fromEuler({0, 0.1f, 0}), 0.5f), fromEuler({0, 0.05f, 0}));
}

TEST(SlerpClamped, TakesTheShorterWay) {
    Quat from{1, 0, 0, 0};
    // 270 degrees about Y is -90 the short way; its quaternion has a negative dot with identity.
    Quat to = fromEuler({0, 270, 0});
    // Guards the premise. The w component is cos 135 = -0.707; with a positive dot the next check
    // would not reach the sign handling. Going the long way would give 135 degrees instead of -45.
    ASSERT_LT(glm::dot(from, to), 0.0f);
    expectSameRotation(slerpClamped(from, to, 0.5f), fromEuler({0, -45, 0}));
    expectSameRotation(slerpClamped(from, -fromEuler({0, 90, 0}), 0.5f), fromEuler({0, 45, 0}));
}

struct EulerCase {
    Vec3 degrees;
    Vec3 input;
    Vec3 expected;
};

void PrintTo(const EulerCase& c, std::ostream* out) {
    *out << "degrees " << c.degrees.x << "," << c.degrees.y << "," << c.degrees.z;
}

class FromEulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(FromEulerTest, AppliesZThenXThenY) {
    auto [degrees, input, expected] = GetParam();
    expectNear(rotate(fromEuler(degrees), input), expected);
}

// The first three cases turn about one axis and fix the signs; the others combine two axes and fix
// the order. For {90, 90, 0}, X takes +Z to -Y, which the turn about Y leaves alone.
INSTANTIATE_TEST_SUITE_P(Order, FromEulerTest,
                         ::testing::Values(EulerCase{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                                           EulerCase{{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                                           EulerCase{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                                           // X then Y: would be +X if Y were applied first.
                                           EulerCase{{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
                                           // Z then Y: would be -Z if Y were applied first.
                                           EulerCase{{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
                                           // Z then X: would be -Y if X were applied first.
                                           EulerCase{{90, 0, 90}, {0, 1, 0}, {-1, 0, 0}}));

TEST(ToEuler, InvertsFromEulerWithin0To360) {
    for (Vec3 degrees : {Vec3{10, 20, 30}, Vec3{350, 200, 5}, Vec3{45, 0, 270}, Vec3{0, 0, 0},
                         Vec3{300, 359, 181}}) {
        SCOPED_TRACE(testing::Message() << degrees.x << "," << degrees.y << "," << degrees.z);
        // Floats near 300 are already about 3e-5 apart, so the default tolerance would be too
        // tight for angles in degrees.
        expectNear(toEuler(fromEuler(degrees)), degrees, 1e-3f);
    }
    // Angles outside the range come back wrapped: -89 as 271, -30 as 330 and -720 as 0.
    expectNear(toEuler(fromEuler({-90 + 1, -30, -720})), {271, 330, 0}, 1e-3f);
}

TEST(ToEuler, GimbalLockStillGivesTheSameRotation) {
    for (Vec3 degrees : {Vec3{90, 30, 40}, Vec3{270, 10, 0}}) {
        // With pitch at 90 or 270, yaw and roll turn about the same line, so many angle triples
        // name one rotation. The rotations are compared, not the angles.
        Vec3 angles = toEuler(fromEuler(degrees));
        EXPECT_TRUE(isFinite(angles));
        expectSameRotation(fromEuler(angles), fromEuler(degrees));
    }
}

TEST(Trs, ScalesThenRotatesThenTranslates) {
    Mat4 m = trs({1, 2, 3}, fromEuler({0, 90, 0}), {2, 3, 4});
    Vec3 point{1, 1, 0};
    // Scaled (2,3,0), turned +X to -Z: (0,3,-2), moved: (1,5,1).
    expectNear(Vec3{m * glm::vec4{point, 1}}, {1, 5, 1});
}

TEST(IsFinite, RejectsNanAndInfinityInAnyComponent) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Squaring 1e30 overflows a float, so a check through the squared length would wrongly refuse
    // this vector.
    EXPECT_TRUE(isFinite({1e30f, -2, 0}));
    EXPECT_FALSE(isFinite({nan, 0, 0}));
    EXPECT_FALSE(isFinite({0, -inf, 0}));
    EXPECT_FALSE(isFinite({0, 0, inf}));
}

TEST(ColorFromHex, ReadsChannelsAndDefaultsAlphaToOpaque) {
    // Eight digits carry alpha last: 80 in hex is 128, hence 128 / 255.
    EXPECT_EQ(Color::fromHex("#FF000080"), (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(Color::fromHex("#00ff7f"), (Color{0, 1, 127 / 255.0f, 1}));
    EXPECT_EQ(Color::fromHex("#00000000"), (Color{0, 0, 0, 0}));
}

TEST(ColorFromHex, RefusesMalformedText) {
    // Besides wrong lengths and a missing #, the list holds a space and a minus sign, which the
    // standard number parsers accept in front of digits.
    for (const char* text : {"", "#", "#zz", "FF0000", "FF000000", "#FF00001", "#GG0000",
                             "#FF0000FF00", "#FF 000", "#-F0000"}) {
        EXPECT_EQ(Color::fromHex(text), std::nullopt) << text;
    }
}

// Each digit is read on its own: a bad one anywhere, high or low, alpha's too, refuses the
// whole; and every byte value reads as byte / 255 in every channel.
TEST(ColorFromHex, ChecksEveryDigitAndReadsEveryByte) {
    for (const std::string base : {"#12AB9f", "#12AB9fC0"}) {
        for (std::size_t at = 1; at < base.size(); ++at) {
            // Most of these sit just outside a digit range: / and : around 0-9, @ and G around
            // A-F, ` and g around a-f. The last is negative where char is signed.
            for (char bad : {'g', 'G', ' ', '/', ':', '@', '`', '\xff'}) {
                std::string text = base;
                text[at] = bad;
                EXPECT_EQ(Color::fromHex(text), std::nullopt) << text;
            }
        }
    }
    const char* digits = "0123456789abcdef";
    for (int byte = 0; byte < 256; ++byte) {
        // High digit first: 171 gives digits 10 and 11, so "ab".
        const std::string pair{digits[byte / 16], digits[byte % 16]};
        const float channel = static_cast<float>(byte) / 255.0f;
        EXPECT_EQ(Color::fromHex("#" + pair + pair + pair + pair),
                  (Color{channel, channel, channel, channel}))
            << pair;
    }
}

}  // namespace
}  // namespace regolith
