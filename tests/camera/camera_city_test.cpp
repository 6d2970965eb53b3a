// The bounds stages follow the city: a small city scene (tests/city/city_scene_builder.h) with the
// camera fixture's top-down camera and controller added, the stored building index given before
// the load, and the controller asked for the building under construction as the first truck does.
#include <gtest/gtest.h>

#include "camera/camera_controller.h"
#include "camera/camera_registration.h"
#include "city/city_scene_builder.h"
#include "platform/ui_registration.h"

namespace regolith {
namespace {

struct CameraCityRun {
    explicit CameraCityRun(int storedIndex) {
        registerUi(game.registry);
        registerCamera(game.registry);
        game.settings().setInt("generalIndex", storedIndex);
        Json scene = buildCity({.bricks = std::vector<int>(46, 1)});
        scene["objects"].push_back({{"name", "Main Camera"},
                                    {"tag", "MainCamera"},
                                    {"position", cityVec(0, 100, 140)},
                                    {"rotation", cityVec(90, 0, 0)},
                                    {"components", {{{"type", "Camera"}}}}});
        scene["objects"].push_back(
            {{"name", "Ground"}, {"components", {{{"type", "CameraController"}}}}});
        game.loadJson("City", scene.dump());
        game.step();
    }
    CameraController& camera() { return game.component<CameraController>("Ground"); }
    Json field(std::string_view name) { return CityTestEngine::fieldValue(camera(), name); }
    void oneFingerFrame() { game.step(1, {Touch{0, TouchPhase::Stationary, {270, 480}, {0, 0}}}); }

    CityTestEngine game;
};

TEST(CameraCity, TheFirstRequestPastBuilding43WidensTheBoundsOfTheNextOneFingerFrame) {
    CameraCityRun run(44);
    EXPECT_EQ(run.field("state"), "firstTwoBlokLimit");  // whatever the city's progress
    run.oneFingerFrame();
    EXPECT_EQ(run.field("minX"), -165);

    auto& city = run.game.city();
    city.GetChildObject(nullptr);
    EXPECT_EQ(run.field("state"), "secondFourBlokLimt");
    EXPECT_EQ(run.field("minX"), -165);  // until the next one-finger frame
    EXPECT_EQ(city.OnEightBlokLimit.subscriberCount(), 0u);
    city.GetChildObject(nullptr);  // raised again on every request: no longer heard
    run.oneFingerFrame();
    EXPECT_EQ(run.field("minX"), -270);
    EXPECT_EQ(run.field("minZ"), -80);

    city.OnWithoutLimit.raise();
    run.oneFingerFrame();
    EXPECT_EQ(run.field("state"), "thridWithouLimit");
    EXPECT_EQ(run.field("minX"), -400);
    EXPECT_EQ(run.field("minZ"), -80);
    EXPECT_EQ(city.OnWithoutLimit.subscriberCount(), 0u);
}

TEST(CameraCity, UpToBuilding43TheFirstStageStays) {
    CameraCityRun run(43);
    run.game.city().GetChildObject(nullptr);
    run.oneFingerFrame();
    EXPECT_EQ(run.field("state"), "firstTwoBlokLimit");
    EXPECT_EQ(run.field("minZ"), 70);
}

}  // namespace
}  // namespace regolith
