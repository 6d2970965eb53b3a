// Where a floating "+" number appears in the game scene, headless: above the truck's feet, and,
// where that would be under the HUD's buttons, lifted until it shows clear of them.
#include <gtest/gtest.h>

#include "economy/number_pop_up.h"
#include "platform/camera.h"
#include "platform/plane.h"
#include "platform/scene.h"
#include "platform/ui_rect.h"
#include "platform/ui_system.h"
#include "platform/ui_widget.h"
#include "scenes/game_manager.h"
#include "support/game_engine.h"

namespace regolith {
namespace {

class PopUpPlacementTest : public testing::Test {
  protected:
    PopUpPlacementTest() {
        game.settings().setInt("scene", 1);
        game.start("SampleScene");
        game.step(2);
    }

    const Camera& camera() const { return game.component<Camera>("Main Camera"); }
    Vec2 screen() const { return game.ui().screenSize(); }
    // The point of the ground seen at a pixel.
    Vec3 groundUnder(Vec2 pixel) const {
        const Ray ray = camera().screenPointToRay(pixel, screen());
        float enter = 0;
        EXPECT_TRUE(Plane(Vec3(0, 1, 0), Vec3(0, 0, 0)).raycast(ray, enter));
        return ray.at(enter);
    }
    Vec3 numberAt(Vec3 feet) const {
        NumberPopUp* maker = GameManager::Instance()->NumberPopUp()->getComponent<NumberPopUp>();
        EXPECT_NE(maker, nullptr);
        return maker ? maker->Create(feet, 6)->object().position() : feet;
    }

    GameEngine game;
};

TEST_F(PopUpPlacementTest, ANumberAppearsAboveTheTruckAndClearOfTheHud) {
    const UiSystem& ui = game.ui();
    struct Case {
        const char* where;
        Vec2 feet;  // on the screen
        bool underHud;
    };
    for (const Case& each : {Case{"in the open", screen() * Vec2(0.5f, 0.55f), false},
                             Case{"under the speed button", screen() * Vec2(0.5f, 0.1f), true}}) {
        SCOPED_TRACE(each.where);
        const Vec3 feet = groundUnder(each.feet);
        ASSERT_EQ(ui.isOverUi(game.scene(), each.feet), each.underHud);
        const Vec3 shown = numberAt(feet);
        EXPECT_EQ(shown.x, feet.x);
        EXPECT_EQ(shown.z, feet.z);
        if (each.underHud)
            EXPECT_GT(shown.y, feet.y + 3);
        else
            EXPECT_EQ(shown.y, feet.y + 3);
        const Vec2 pixel = camera().worldToScreen(shown, screen());
        EXPECT_FALSE(ui.isOverUi(game.scene(), pixel)) << pixel.x << "," << pixel.y;
    }
}

// The HUD's controls are kept from number to number: each change of the UI between two numbers
// counts for the next one, a widget without any drawn part among them.
TEST_F(PopUpPlacementTest, TheNextNumberFollowsTheHudAsItChanges) {
    const Vec3 feet = groundUnder(screen() * Vec2(0.5f, 0.1f));
    auto lifted = [&] { return numberAt(feet).y > feet.y + 3; };
    SceneObject* speedButton = game.scene().find("HUD/Buttons/SpeedButton");
    SceneObject* buttons = game.scene().find("HUD/Buttons");
    ASSERT_NE(speedButton, nullptr);
    ASSERT_NE(buttons, nullptr);

    EXPECT_TRUE(lifted());
    UiRect* place = speedButton->getComponent<UiRect>();
    ASSERT_NE(place, nullptr);
    const Vec2 where = place->anchoredPosition();
    place->setAnchoredPosition(where + Vec2(2000, 0));
    EXPECT_FALSE(lifted()) << "moved away";
    place->setAnchoredPosition(where);
    EXPECT_TRUE(lifted()) << "moved back";
    speedButton->setActive(false);
    EXPECT_FALSE(lifted()) << "hidden";
    speedButton->setActive(true);
    EXPECT_TRUE(lifted()) << "shown again";
    speedButton->setActive(false);
    // Filling its parent's rectangle, over where the speed button was.
    SceneObject& catcher = game.engine().createObject("Catcher", buttons);
    EXPECT_FALSE(lifted()) << "nothing on the catcher yet";
    catcher.addComponent<UiWidget>();
    EXPECT_TRUE(lifted()) << "a bare widget";
    catcher.setActive(false);
    EXPECT_FALSE(lifted()) << "the bare widget hidden";
}

}  // namespace
}  // namespace regolith
