// MovingBody against the scene object's own accessors, to the bit: under a parent chain that
// translates, rotates and scales, while the body drives from frame to frame on one cache, after
// the parent moves and after a change of parent; and a set to the value the body has already
// leaves it unmoved for the contacts and the frame builder.
#include "vehicles/moving_body.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/engine_fixture.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "vehicles/truck_movement.h"

namespace regolith {
namespace {

// Compares bytes, where == would call 0 and -0 equal. Value must have no padding, whose bytes
// could differ between equal values; the vectors and quaternions used here are plain floats.
template <class Value>
bool sameBits(const Value& a, const Value& b) {
    return std::memcmp(&a, &b, sizeof(Value)) == 0;
}

class MovingBodyTest : public EngineTest {
  protected:
    // The scene is loaded first because the objects are created in it. The two objects under test
    // are siblings, so both convert between world and local values through the same parent chain,
    // and a difference in bits can only come from the way they were set or read.
    void SetUp() override {
        loadJson("Empty", R"({"objects": []})");
        site = &engine().createObject("Site");
        site->setLocalPosition({12.5f, -3, 40.25f});
        site->setLocalRotation(fromEuler({10, 200, -5}));
        site->setLocalScale({1.5f, 0.75f, 2});
        fleet = &engine().createObject("Fleet", site);
        fleet->setLocalPosition({-7, 0.5f, 3});
        fleet->setLocalRotation(fromEuler({0, 33, 0}));
        mine = &engine().createObject("Moved", fleet);
        twin = &engine().createObject("Twin", fleet);
    }
    // Makes a new MovingBody at each call, so what lasts from one call to the next is in the
    // object and the cache, not in the body.
    MovingBody body() { return {*mine, cache}; }
    // The twin set through the scene object's own setters, the body through MovingBody: same
    // locals, and the same world values read either way.
    void expectSame(const char* when) {
        SCOPED_TRACE(when);
        // Locals show whether the sets agree, world values whether the reads do. The last check
        // reads one object both ways, so a stale cache shows even there.
        EXPECT_TRUE(sameBits(mine->localPosition(), twin->localPosition()));
        EXPECT_TRUE(sameBits(mine->localRotation(), twin->localRotation()));
        EXPECT_TRUE(sameBits(body().position(), twin->position()));
        EXPECT_TRUE(sameBits(body().rotation(), twin->rotation()));
        EXPECT_TRUE(sameBits(body().position(), mine->position()));
    }
    // Both take the position before the rotation, in world space.
    void setBoth(Vec3 position, Quat rotation) {
        twin->setPosition(position);
        twin->setRotation(rotation);
        body().setPosition(position);
        body().setRotation(rotation);
    }

    SceneObject* site = nullptr;
    SceneObject* fleet = nullptr;
    SceneObject* mine = nullptr;
    SceneObject* twin = nullptr;
    // Kept for the whole test, across moves and changes of parent, so that stale contents would be
    // noticed.
    MovingBody::ParentCache cache;
};

TEST_F(MovingBodyTest, SetsAndReadsWhatTheObjectsOwnAccessorsDo) {
    // Values where a shortcut would show in the bits: negative zeros, a quaternion and its
    // negation (the same rotation, with different bits), and 1e-7 beside 5e6, where the order of
    // float operations changes the rounding.
    const struct {
        Vec3 position;
        Quat rotation;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0, 0}},
        {{-0.0f, 0, -0.0f}, {-1, 0, 0, 0}},
        {{3.25f, 0.001f, -17}, fromEuler({0, 91, 0})},
        {{-1234.5f, 78.125f, 9999}, glm::normalize(Quat{0.3f, -0.4f, 0.5f, 0.7f})},
        {{1e-7f, -1e-7f, 5e6f}, fromEuler({359, 1, 180})},
    };
    for (const auto& each : cases) {
        setBoth(each.position, each.rotation);
        expectSame("set");
    }
}

TEST_F(MovingBodyTest, DrivesFrameAfterFrameOnOneCacheAsTheObjectDoes) {
    setBoth({4, 0, -2}, fromEuler({0, 15, 0}));
    const Vec3 target{-30, 0, 25};
    Vec3 direction{}, twinDirection{};
    Quat goal{}, twinGoal{};
    for (int frame = 0; frame < 200; ++frame) {
        // Each step starts from the position read back after the last one, so a single differing
        // bit would feed into the frames that follow.
        body().setPosition(driveStep(body().position(), target, 7, 1.0f / 60));
        twin->setPosition(driveStep(twin->position(), target, 7, 1.0f / 60));
        turnBodyToward(body(), target, 10, 1.0f / 60, direction, goal);
        // Reads the twin after its move, as turnBodyToward reads the body after its own; turning
        // before moving would aim from another point.
        const TurnResult turn = turnStep(twin->position(), twin->rotation(), target, 10, 1.0f / 60);
        twinDirection = turn.direction;
        twinGoal = turn.goal;
        twin->setRotation(turn.rotation);
        // ASSERT stops at the first frame that differs, since later ones would differ merely as a
        // consequence.
        ASSERT_TRUE(sameBits(mine->localPosition(), twin->localPosition())) << "frame " << frame;
        ASSERT_TRUE(sameBits(mine->localRotation(), twin->localRotation())) << "frame " << frame;
        ASSERT_TRUE(sameBits(direction, twinDirection) && sameBits(goal, twinGoal));
    }
    expectSame("after driving");
}

TEST_F(MovingBodyTest, FollowsTheParentChainWhenItMovesAndAChangeOfParent) {
    setBoth({1, 2, 3}, fromEuler({0, 45, 0}));
    expectSame("before");  // the cache holds the parent now
    // Changes the parent's world transform without touching its locals, so a cache that watched
    // only the parent itself would miss it. The same world values are then set again and must give
    // new locals.
    site->setRotation(fromEuler({0, -70, 3}));
    setBoth({1, 2, 3}, fromEuler({0, 45, 0}));
    expectSame("the grandparent turned");
    fleet->setLocalScale({2, 2, 0.5f});
    fleet->setLocalPosition({100, 0, 0});
    setBoth({-5, 0, 8}, fromEuler({0, 300, 0}));
    expectSame("the parent moved and grew");

    SceneObject& other = engine().createObject("OtherFleet");
    other.setLocalPosition({-50, 1, 60});
    other.setLocalRotation(fromEuler({0, 120, 0}));
    mine->setParent(&other);
    twin->setParent(&other);
    setBoth({6, 0, 6}, fromEuler({0, 10, 0}));
    expectSame("under another parent");
    // With no parent there is nothing to convert through, and what the cache holds from the last
    // parent must not be applied.
    mine->setParent(nullptr);
    twin->setParent(nullptr);
    setBoth({7, 0, 7}, fromEuler({0, 20, 0}));
    expectSame("without a parent");
}

TEST_F(MovingBodyTest, ASetToTheValueItHasLeavesItUnmoved) {
    // Watching starts before the first sets, and the list is cleared after them, so that it can
    // only hold moves made by the repeated sets.
    mine->watchTransform(true);
    body().setPosition({3, 0, 4});
    body().setRotation(fromEuler({0, 60, 0}));
    engine().scene().clearMovedWatched();
    const std::uint32_t version = mine->transformVersion();

    body().setPosition({3, 0, 4});
    body().setRotation(fromEuler({0, 60, 0}));
    EXPECT_EQ(mine->transformVersion(), version);
    EXPECT_TRUE(engine().scene().movedWatched().empty());

    // Equal is not enough: -0 for 0 changes the matrix's bits.
    mine->setParent(nullptr);
    // Done without a parent because converting through one could lose the sign: -0 and 0 give the
    // same sum once an offset is added.
    body().setPosition({0, 0, 0});
    engine().scene().clearMovedWatched();
    const std::uint32_t atZero = mine->transformVersion();
    body().setPosition({-0.0f, 0, 0});
    EXPECT_NE(mine->transformVersion(), atZero);
    EXPECT_EQ(engine().scene().movedWatched().size(), 1u);
}

}  // namespace
}  // namespace regolith
