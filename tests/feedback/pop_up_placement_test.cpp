// Where a floating "+" number appears in the game scene, headless: above the truck's feet, and,
// where that would be under the HUD's buttons, lifted until it shows clear of them.
#include <gtest/gtest.h>

#include "economy/number_pop_up.h"
#include "platform/camera.h"
#include "platform/plane.h"
#include "platform/ui_system.h"
#include "scenes/game_manager.h"
#include "support/game_engine.h"

namespace regolith {
namespace {

TEST(PopUpPlacementTest, ANumberAppearsAboveTheTruckAndClearOfTheHud) {
    GameEngine game;
    game.settings().setInt("scene", 1);
    game.start("SampleScene");
    game.step(2);
    const auto& camera = game.component<Camera>("Main Camera");
    const UiSystem& ui = game.ui();
    const Vec2 screen = ui.screenSize();
    auto groundUnder = [&](Vec2 pixel) {
        const Ray ray = camera.screenPointToRay(pixel, screen);
        float enter = 0;
        EXPECT_TRUE(Plane(Vec3(0, 1, 0), Vec3(0, 0, 0)).raycast(ray, enter));
        return ray.at(enter);
    };
    NumberPopUp* maker = GameManager::Instance()->NumberPopUp()->getComponent<NumberPopUp>();
    ASSERT_NE(maker, nullptr);
    struct Case {
        const char* where;
        Vec2 feet;  // on the screen
        bool underHud;
    };
    for (const Case& each : {Case{"in the open", screen * Vec2(0.5f, 0.55f), false},
                             Case{"under the speed button", screen * Vec2(0.5f, 0.1f), true}}) {
        SCOPED_TRACE(each.where);
        const Vec3 feet = groundUnder(each.feet);
        ASSERT_EQ(ui.isOverUi(game.scene(), each.feet), each.underHud);
        const Vec3 shown = maker->Create(feet, 6)->object().position();
        EXPECT_EQ(shown.x, feet.x);
        EXPECT_EQ(shown.z, feet.z);
        if (each.underHud)
            EXPECT_GT(shown.y, feet.y + 3);
        else
            EXPECT_EQ(shown.y, feet.y + 3);
        const Vec2 pixel = camera.worldToScreen(shown, screen);
        EXPECT_FALSE(ui.isOverUi(game.scene(), pixel)) << pixel.x << "," << pixel.y;
    }
}

}  // namespace
}  // namespace regolith
