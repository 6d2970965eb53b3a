// The construction in view, in the game scene headless: the HUD button glides the camera to the
// building under construction and back to the digging, a tap on a finished building's banner
// glides to it, and "Follow construction" glides to each building as it opens. Every glide stays
// inside the stage's bounds, ends at once when a finger touches the site, and with reduced motion
// the camera goes there in one step.
#include <gtest/gtest.h>

#include "camera/camera_controller.h"
#include "camera/construction_view.h"
#include "city/brick_layer.h"
#include "city/city_building_controller.h"
#include "economy/economy_test_engine.h"
#include "platform/camera.h"
#include "platform/player_options.h"
#include "platform/ui_rect.h"

namespace regolith {
namespace {

struct Box {
    float minX, maxX, minZ, maxZ;
};
constexpr Box kFirstStage{-165, 40, 70, 210};
constexpr Box kSecondStage{-270, 40, -80, 210};

class ConstructionViewTest : public ::testing::Test {
  protected:
    void start(int followConstruction = 0, int reduceMotion = 0) {
        test.settings().setInt("scene", 1);
        test.settings().setInt(PlayerOptions::kFollowConstructionKey, followConstruction);
        test.settings().setInt(PlayerOptions::kReduceMotionKey, reduceMotion);
        test.start("SampleScene");
        test.frame();
    }

    Vec3 camera() { return test.find("Main Camera").position(); }
    CameraController& controller() { return test.component<CameraController>("Camera Controller"); }
    // Where a world point shows, as a share of the screen from its middle (0: the very middle).
    Vec2 offCentre(Vec3 point) {
        const Vec2 screen = test.ui.screenSize();
        const Vec2 pixel = test.component<Camera>("Main Camera").worldToScreen(point, screen);
        return (pixel - screen / 2.0f) / screen;
    }
    Vec3 building(int index) {
        return test.component<CityBuildingController>("City").Child().at(index)->position();
    }
    void tap(const std::string& widget) {
        const Vec2 at = test.component<UiRect>(widget).screenRect().center();
        test.frame({Touch{0, TouchPhase::Began, at, {0, 0}}});
        test.frame({Touch{0, TouchPhase::Ended, at, {0, 0}}});
    }
    // Frames until the glide is over, each checked against the box; the number of frames.
    int glideOut(const Box& box = kFirstStage) {
        int frames = 0;
        while (controller().Gliding() && frames < 600) {
            test.frame();
            ++frames;
            const Vec3 at = camera();
            EXPECT_TRUE(at.x > box.minX && at.x < box.maxX && at.z > box.minZ && at.z < box.maxZ)
                << "frame " << frames << " at " << at.x << "," << at.z;
        }
        return frames;
    }

    EconomyTestEngine test{StoredSettings::inMemory(), kGameScenes};
};

TEST_F(ConstructionViewTest, TheButtonGlidesToTheBuildingUnderConstructionAndBackToTheDigging) {
    start();
    const auto& view = test.component<ConstructionView>("HUD/ConstructionButton");
    ASSERT_GT(glm::length(offCentre(building(0))), 0.05f) << "the site starts off the middle";
    EXPECT_TRUE(test.shown("HUD/ConstructionButton/ToSite"));
    EXPECT_FALSE(test.shown("HUD/ConstructionButton/ToDigging"));

    tap("HUD/ConstructionButton");
    ASSERT_TRUE(controller().Gliding()) << "the finger on the button is not a touch on the site";
    const int frames = glideOut();
    EXPECT_GT(frames, 10) << "a glide, not a jump";
    EXPECT_LE(frames, 60 * CameraGlide::kLongestSeconds + 1);
    EXPECT_LT(glm::length(offCentre(building(0))), 0.01f);
    EXPECT_TRUE(view.AtSite());
    EXPECT_TRUE(test.shown("HUD/ConstructionButton/ToDigging"));

    tap("HUD/ConstructionButton");
    glideOut();
    const Vec2 truck = offCentre(test.find("DigTruck").position());
    EXPECT_LT(std::abs(truck.x), 0.5f);
    EXPECT_LT(std::abs(truck.y), 0.5f) << "the digging truck is back in view";
    EXPECT_FALSE(view.AtSite());
    EXPECT_TRUE(test.shown("HUD/ConstructionButton/ToSite"));
}

TEST_F(ConstructionViewTest, AFingerOnTheSiteEndsTheGlideAtOnce) {
    start();
    tap("HUD/ConstructionButton");
    test.step(10);
    ASSERT_TRUE(controller().Gliding());
    const Vec3 stopped = camera();
    const Vec2 site = test.ui.screenSize() / 2.0f;
    test.frame({Touch{0, TouchPhase::Began, site, {0, 0}}});
    EXPECT_FALSE(controller().Gliding());
    EXPECT_EQ(camera(), stopped);
    test.frame({Touch{0, TouchPhase::Ended, site, {0, 0}}});
    test.step(60);
    EXPECT_EQ(camera(), stopped) << "nothing takes the camera back from the player";
}

// Places beyond every side of the box: the camera ends inside it, as near as it may come.
TEST_F(ConstructionViewTest, AGlideEndsInsideTheStagesBoundsWhateverItsGoal) {
    start();
    const Vec3 goals[] = {{-500, 0, 12}, {300, 0, 12}, {0, 0, -300}, {0, 0, 400}};
    for (bool secondStage : {false, true}) {
        if (secondStage) test.component<CityBuildingController>("City").OnEightBlokLimit.raise();
        const Box box = secondStage ? kSecondStage : kFirstStage;
        for (Vec3 goal : goals) {
            SCOPED_TRACE(testing::Message() << (secondStage ? "second" : "first") << " stage, goal "
                                            << goal.x << "," << goal.z);
            controller().GlideTo(goal);
            glideOut(box);
            const Vec3 at = camera();
            const float nearestX = std::min(std::max(at.x, box.minX + 1), box.maxX - 1);
            EXPECT_NEAR(at.x, nearestX, 1e-3);
            EXPECT_TRUE(at.x <= box.minX + 1.001f || at.x >= box.maxX - 1.001f ||
                        at.z <= box.minZ + 1.001f || at.z >= box.maxZ - 1.001f)
                << "held at the edge it glided toward";
        }
    }
}

TEST_F(ConstructionViewTest, WithReducedMotionTheCameraGoesThereInOneStepAndASwipeDoesNotGlide) {
    start(0, 1);
    tap("HUD/ConstructionButton");
    EXPECT_FALSE(controller().Gliding());
    EXPECT_LT(glm::length(offCentre(building(0))), 0.01f);

    const Vec2 from{100, 480};
    test.frame({Touch{0, TouchPhase::Began, from, {0, 0}}});
    test.frame({Touch{0, TouchPhase::Moved, from + Vec2(300, 0), {300, 0}}});
    test.frame({Touch{0, TouchPhase::Ended, from + Vec2(300, 0), {0, 0}}});
    EXPECT_FALSE(EconomyTestEngine::fieldValue(controller(), "isTouchPhasaseEnded").get<bool>());
}

// The first building laid by the site tool: its banner glides there on a tap; with "Follow
// construction" on the camera glides there by itself, and with it off (the default) it stays.
class FollowConstructionTest : public ConstructionViewTest,
                               public ::testing::WithParamInterface<bool> {};

TEST_P(FollowConstructionTest, AnOpeningBuildingIsFollowedWhenAskedAndItsBannerTakesYouThere) {
    const bool follow = GetParam();
    start(follow ? 1 : 0);
    const Vec3 before = camera();
    // Brick by brick: a whole load would finish the first two buildings at once.
    auto& layer = test.component<BrickLayer>("SiteTools");
    for (int brick = 0; brick < 2000 && !test.shown("HUD/Celebration"); ++brick) {
        layer.LayBrick();
        test.frame();
    }
    ASSERT_TRUE(test.shown("HUD/Celebration"));
    EXPECT_EQ(controller().Gliding(), follow);
    glideOut();
    if (!follow) {
        EXPECT_EQ(camera(), before);
        tap("HUD/Celebration");
        EXPECT_TRUE(controller().Gliding());
        glideOut();
    }
    EXPECT_LT(glm::length(offCentre(building(0))), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Setting, FollowConstructionTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "On" : "Off"; });

}  // namespace
}  // namespace regolith
