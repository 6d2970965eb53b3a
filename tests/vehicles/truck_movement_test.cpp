// Drive, arrival and turn steps against values worked out by hand, and the turn applied to a body.
#include "vehicles/truck_movement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine_fixture.h"
#include "platform/scene_object.h"

namespace regolith {
namespace {

constexpr float kTolerance = 1e-5f;

void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

void expectSameRotation(Quat actual, Quat expected) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, kTolerance);
}

TEST(DriveStep, MovesSpeedTimesDeltaTimeAlongTheUnitDirection) {
    expectNear(driveStep({0, 0, 0}, {3, 0, 4}, 5, 0.1f), {0.3f, 0, 0.4f});
    expectNear(driveStep({1, 1, 1}, {1, -9, 1}, 2, 0.5f), {1, 0, 1});
}

TEST(DriveStep, OvershootsRatherThanStoppingOnTheTarget) {
    expectNear(driveStep({0, 0, 0}, {0, 0, 0.1f}, 10, 0.1f), {0, 0, 1});
}

TEST(DriveStep, StaysPutWhenTheTargetIsWithinTheMinimumLength) {
    Vec3 position{2, 0, 2};
    EXPECT_EQ(driveStep(position, position, 5, 0.1f), position);
    EXPECT_EQ(driveStep(position, position + Vec3{1e-6f, 0, 0}, 5, 0.1f), position);
    // Just beyond the minimum length a full step is taken.
    expectNear(driveStep({0, 0, 0}, {0, 0.00002f, 0}, 5, 0.1f), {0, 0.5f, 0});
}

TEST(HasArrived, IsStrictlyCloserThanTheArrivalDistance) {
    EXPECT_TRUE(hasArrived({0, 0, 0}, {0, 0, 0.99f}, 1));
    EXPECT_FALSE(hasArrived({0, 0, 0}, {0, 0, 1}, 1));
    EXPECT_FALSE(hasArrived({0, 0, 0}, {3, 0, 4}, 5));
    EXPECT_TRUE(hasArrived({0, 0, 0}, {3, 0, 4}, 5.001f));
    EXPECT_FALSE(hasArrived({1, 1, 1}, {1, 1, 1}, 0));
}

TEST(TurnStep, TurningFullyTowardPlusXGivesNinetyDegreesAboutY) {
    TurnResult turn = turnStep({0, 0, 0}, Quat{1, 0, 0, 0}, {5, 0, 0}, 10, 0.2f);
    expectNear(turn.direction, {1, 0, 0});
    expectSameRotation(turn.goal, glm::angleAxis(glm::radians(90.0f), Vec3{0, 1, 0}));
    // A factor above 1 is clamped: the rotation lands on the goal exactly.
    EXPECT_EQ(turn.rotation, turn.goal);
}

TEST(TurnStep, CoversTheFactorsShareOfTheAngle) {
    // Turn speed 10 at 100 frames per second: a tenth of the remaining angle per step.
    TurnResult turn = turnStep({1, 0, 1}, fromEuler({0, 30, 0}), {-3, 0, 1}, 10, 0.01f);
    expectNear(turn.direction, {-1, 0, 0});
    expectNear(rotate(turn.goal, {0, 0, 1}), {-1, 0, 0});
    // From 30 to -90 degrees about Y: a tenth of the 120 degrees.
    expectSameRotation(turn.rotation, fromEuler({0, 18, 0}));
}

TEST(TurnStep, OnTheTargetTheGoalIsIdentity) {
    Quat current = fromEuler({0, 40, 0});
    TurnResult turn = turnStep({1, 2, 3}, current, {1, 2, 3}, 5, 0.1f);
    EXPECT_EQ(turn.direction, (Vec3{0, 0, 0}));
    EXPECT_EQ(turn.goal, (Quat{1, 0, 0, 0}));
    expectSameRotation(turn.rotation, fromEuler({0, 20, 0}));
}

class TurnBodyToward : public EngineTest {};

TEST_F(TurnBodyToward, TurnsTheBodyAndKeepsItsFacingOnTheTarget) {
    loadJson("Empty", R"({"objects": []})");
    SceneObject& body = engine().createObject("Truck");
    body.setPosition({0, 0, 0});
    body.setRotation(fromEuler({0, 30, 0}));
    Vec3 direction{9, 9, 9};
    Quat goal{};
    MovingBody::ParentCache parent;
    turnBodyToward({body, parent}, {-1, 0, 0}, 1, 0.1f, direction, goal);
    expectNear(direction, {-1, 0, 0});
    expectNear(rotate(goal, {0, 0, 1}), {-1, 0, 0});
    expectSameRotation(body.rotation(), fromEuler({0, 18, 0}));

    // On the target there is no direction: the truck keeps facing the way it faces.
    const Quat facing = body.rotation();
    turnBodyToward({body, parent}, {0, 0, 0}, 1, 0.1f, direction, goal);
    EXPECT_EQ(direction, (Vec3{0, 0, 0}));
    EXPECT_EQ(goal, facing);
    EXPECT_EQ(body.rotation(), facing);
}

}  // namespace
}  // namespace regolith
