// The haze over the game scene, headless: at every height the camera may zoom to, the buildings in
// view stand clear of the dust (at most half hazed at the far edge, barely at the middle), and a
// camera back at its first height has the scene's own fog.
#include <gtest/gtest.h>

#include <algorithm>

#include "city/city_building_controller.h"
#include "platform/camera.h"
#include "platform/environment.h"
#include "support/game_engine.h"

namespace regolith {
namespace {

TEST(HazeByZoomTest, TheBuildingsInViewStayClearAtEveryHeightTheCameraAllows) {
    GameEngine game;
    game.settings().setInt("scene", 1);
    game.start("SampleScene");
    game.step(2);
    SceneObject& cameraObject = game.find("Main Camera");
    const auto& camera = game.component<Camera>("Main Camera");
    const auto& haze = game.component<SceneEnvironment>("Environment");
    const auto& city = game.component<CityBuildingController>("City");
    const Vec2 screen = game.ui().screenSize();
    const Vec3 first = cameraObject.position();
    const float sceneStart = haze.fogStart, sceneEnd = haze.fogEnd;
    auto hazed = [&](Vec3 point) {
        const float depth = camera.depthOf(point);
        return std::clamp((depth - haze.fogStart) / (haze.fogEnd - haze.fogStart), 0.0f, 1.0f);
    };
    int inView = 0;
    for (float height : {50.0f, 90.0f, 125.0f, 160.0f}) {
        SCOPED_TRACE(testing::Message() << "camera height " << height);
        // Zooming moves the camera along its view; the ground point in the middle stays.
        cameraObject.setPosition(first +
                                 (first - Vec3(first.x, 0, first.z - 70)) * (height / first.y - 1));
        game.step();
        for (const Ref<SceneObject>& building : city.Child()) {
            const Vec3 at = building->position();
            const Vec2 pixel = camera.worldToScreen(at, screen);
            if (camera.depthOf(at) <= 0 || pixel.x < 0 || pixel.x > screen.x || pixel.y < 0 ||
                pixel.y > screen.y)
                continue;
            ++inView;
            EXPECT_LE(hazed(at), 0.5f) << building->name();
        }
        EXPECT_LE(hazed(Vec3(cameraObject.position().x, 0,
                             cameraObject.position().z - 70 * height / first.y)),
                  0.1f)
            << "the middle of the view";
    }
    EXPECT_GT(inView, 5) << "buildings seen from the heights";
    cameraObject.setPosition(first);
    game.step();
    EXPECT_EQ(haze.fogStart, sceneStart);
    EXPECT_EQ(haze.fogEnd, sceneEnd);
}

}  // namespace
}  // namespace regolith
