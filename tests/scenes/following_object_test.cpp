// The moving object: along +x at 0.25 units per second up to x = 0.55, then the limit event on
// every frame while it stays there and is active.
#include <gtest/gtest.h>

#include "scene_flow_test_engine.h"
#include "scenes/following_object.h"

namespace regolith {
namespace {

// Frames of 1/8 s move it by exactly 1/32 unit: from 0.5 to 0.53125, then 0.5625.
TEST(FollowingObjectTest, MovesAlongXUpToTheLimitThenRaisesEveryFrameWhileActive) {
    SceneFlowTestEngine test;
    RaiseCounter limits;
    FollowingObject::OnCitylimited.subscribe(&limits, &RaiseCounter::heard);
    test.start("following_object");
    SceneObject& mover = test.find("Mover");
    test.frame(0.125f);
    EXPECT_EQ(mover.position(), Vec3(0.53125f, 1, -2));
    test.frame(0.125f);
    EXPECT_EQ(mover.position(), Vec3(0.5625f, 1, -2));
    EXPECT_EQ(
        SceneFlowTestEngine::field(test.component<FollowingObject>("Mover"), "movingPosition"),
        Json::array({0.5625f, 1.0f, -2.0f}));
    EXPECT_EQ(limits.count, 0);
    test.frames(4, 0.125f);
    EXPECT_EQ(limits.count, 4);
    EXPECT_EQ(mover.position(), Vec3(0.5625f, 1, -2)) << "stays at the limit";
    mover.setActive(false);
    test.frames(3, 0.125f);
    EXPECT_EQ(limits.count, 4) << "quiet while inactive";
}

}  // namespace
}  // namespace regolith
