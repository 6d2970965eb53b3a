// The camera rig of the game scene loaded headless from assets/scenes: every ray through the
// screen meets the touch plane ahead of the camera on a phone and on landscape windows, the first
// view lies inside the first stage's bounds and shows the truck, the quarry and the first plot
// clear of the HUD, and taps reach the trucks and the buttons while the
// camera stays where it is.
#include <gtest/gtest.h>

#include "camera/camera_controller.h"
#include "city/city_building_controller.h"
#include "digging/truck_dig_state_manager.h"
#include "economy/economy_test_engine.h"
#include "platform/camera.h"
#include "platform/ui_rect.h"

namespace regolith {
namespace {

class GameSceneCameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test.start("SampleScene");
        test.frame();
    }
    Vec3 camera() { return test.find("Main Camera").position(); }
    void tap(Vec2 at) {
        test.frame({Touch{0, TouchPhase::Began, at, {0, 0}}});
        test.frame({Touch{0, TouchPhase::Ended, at, {0, 0}}});
    }

    EconomyTestEngine test{StoredSettings::inMemory(), kGameScenes};
};

TEST_F(GameSceneCameraTest, EveryRayThroughTheScreenMeetsTheTouchPlaneAheadOfTheCamera) {
    auto& controller = test.component<CameraController>("Camera Controller");
    auto& view = test.component<Camera>("Main Camera");
    for (Vec2 screen : {Vec2(540, 960), Vec2(1280, 720), Vec2(1920, 1080)}) {
        test.ui.setScreenSize(screen);
        test.frame({Touch{0, TouchPhase::Stationary, screen / 2.0f, {0, 0}}});
        for (float x : {0.0f, 0.5f, 1.0f})
            for (float y : {0.0f, 0.5f, 1.0f}) {
                Vec2 pixel = screen * Vec2(x, y);
                Vec3 point = controller.PlanePosition(pixel);
                SCOPED_TRACE(testing::Message()
                             << screen.x << "x" << screen.y << " at " << pixel.x << "," << pixel.y);
                EXPECT_NE(point, Vec3(0, 0, 0));
                EXPECT_GT(view.depthOf(point), 0);
                EXPECT_LT(distance(point, camera()), view.farClip);
            }
    }
}

TEST_F(GameSceneCameraTest, TheFirstViewLiesInsideTheFirstStageBounds) {
    Vec3 start = camera();
    EXPECT_GT(start.x, -165);
    EXPECT_LT(start.x, 40);
    EXPECT_GT(start.z, 70);
    EXPECT_LT(start.z, 210);
    EXPECT_GE(start.y, 50);
    EXPECT_LE(start.y, 160);
    // A first drag pans from there instead of jumping to the fallback position.
    Vec2 middle{270, 480};
    test.frame({Touch{0, TouchPhase::Began, middle, {0, 0}}});
    test.frame({Touch{0, TouchPhase::Moved, middle + Vec2(4, 0), {4, 0}}});
    EXPECT_LT(distance(camera(), start), 1);
    EXPECT_NE(camera(), start);
}

TEST_F(GameSceneCameraTest, TheFirstViewShowsTheQuarryTruckAndTheFirstPlotClearOfTheHud) {
    auto& view = test.component<Camera>("Main Camera");
    const Vec2 screen = test.ui.screenSize();
    auto& city = test.component<CityBuildingController>("City");
    ASSERT_FALSE(city.Child().empty());
    const std::pair<const char*, Vec3> sights[] = {
        {"the digging truck", test.find("DigTruck").position()},
        {"the quarry's first row", test.find("Quarry/GroundLayers/Layer0/Row00").position()},
        {"the first plot", city.Child()[0]->position()},
    };
    for (const auto& [name, at] : sights) {
        SCOPED_TRACE(name);
        Vec2 pixel = view.worldToScreen(at, screen);
        EXPECT_GT(view.depthOf(at), 0);
        EXPECT_TRUE(pixel.x > 0 && pixel.x < screen.x && pixel.y > 0 && pixel.y < screen.y)
            << pixel.x << "," << pixel.y;
        EXPECT_FALSE(test.ui.isOverUi(pixel)) << pixel.x << "," << pixel.y;
    }
}

TEST_F(GameSceneCameraTest, ATapBoostsTheTrucksAndATapOnAButtonBuysWhileTheCameraStays) {
    Vec3 start = camera();
    auto& truck = test.component<TruckDigStateManager>("DigTruck");
    float speed = EconomyTestEngine::field(truck, "_speed");
    test.frame({Touch{0, TouchPhase::Began, {270, 480}, {0, 0}}});
    EXPECT_GT(EconomyTestEngine::field(truck, "_speed"), speed);
    test.frame({Touch{0, TouchPhase::Ended, {270, 480}, {0, 0}}});

    auto& panel = test.component<UIScript>("HUD/ScorePanel");
    float level = panel.LeveleScore();
    tap(test.component<UiRect>("HUD/Buttons/RentButton").screenRect().center());
    EXPECT_EQ(panel.LeveleScore(), level + 1);
    EXPECT_EQ(camera(), start);
}

TEST(GameSceneCameraWidening, FromBuilding44TheFirstRequestBringsTheWesternmostPlotIntoReach) {
    EconomyTestEngine test{StoredSettings::inMemory(), kGameScenes};
    test.settings().setInt("generalIndex", 44);
    test.start("SampleScene");
    // No truck asks for a building until the test does: the fleet stays parked.
    test.find("Fleet").setActive(false);
    test.frame();
    auto& city = test.component<CityBuildingController>("City");
    auto& view = test.component<Camera>("Main Camera");
    // The westernmost of the later plots.
    Vec3 laterPlot = city.Child().at(44)->position();
    for (std::size_t i = 44; i < city.Child().size(); ++i)
        if (city.Child()[i]->position().x < laterPlot.x) laterPlot = city.Child()[i]->position();
    auto onScreen = [&] {
        Vec2 pixel = view.worldToScreen(laterPlot, test.ui.screenSize());
        return view.depthOf(laterPlot) > 0 && pixel.x > 0 && pixel.x < test.ui.screenSize().x &&
               pixel.y > 0 && pixel.y < test.ui.screenSize().y;
    };
    // Drags toward screen-left take the camera west, a quarter of the screen at a time.
    auto panWest = [&](int drags) {
        for (int i = 0; i < drags && !onScreen(); ++i) {
            Vec2 from{470, 480};
            test.frame({Touch{0, TouchPhase::Began, from, {0, 0}}});
            for (int step = 1; step <= 20; ++step)
                test.frame({Touch{0, TouchPhase::Moved, from - Vec2(20.0f * step, 0), {-20, 0}}});
            test.frame({Touch{0, TouchPhase::Ended, from - Vec2(400, 0), {0, 0}}});
            test.step(60);
        }
    };
    panWest(30);
    EXPECT_FALSE(onScreen()) << "the first stage already shows the later plots";
    EXPECT_GE(test.find("Main Camera").position().x, -165);  // held inside the first stage

    city.GetChildObject(nullptr);  // the first truck's request
    panWest(30);
    EXPECT_TRUE(onScreen());
    EXPECT_LT(test.find("Main Camera").position().x, -165);
}

}  // namespace
}  // namespace regolith
