// "Reduce motion" in the game scene, headless: a purchase sends no coins, a refused press dims the
// price without shaking the button, and the trucks keep their own size however far the camera
// goes; without it each of these moves as usual.
#include <gtest/gtest.h>

#include "economy/money_button.h"
#include "feedback/button_feedback.h"
#include "feedback/zoom_readable.h"
#include "platform/player_options.h"
#include "platform/ui_label.h"
#include "platform/ui_rect.h"
#include "support/game_engine.h"

namespace regolith {
namespace {

// Each test body runs twice, once per value of the reduce-motion setting, and has to state the
// outcome for both, usually by comparing what it saw with !still().
class ReducedMotionTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        game.settings().setInt("scene", 1);
        // The settings are written before the scene starts, so it starts with them in place; the
        // score leaves money for the purchase test.
        game.settings().setFloat("score", 100000);
        game.settings().setInt(PlayerOptions::kReduceMotionKey, still() ? 1 : 0);
        game.start("SampleScene");
        game.step(2);
    }
    bool still() const { return GetParam(); }
    // Looks a component up by its type name and reads one field as Json. The first match wins;
    // with no match the failure is recorded, but the test goes on with a null Json.
    Json field(const std::string& path, const std::string& type, const std::string& name) {
        for (const auto& component : game.find(path).components())
            if (component->typeName() == type) return HeadlessEngine::fieldValue(*component, name);
        ADD_FAILURE() << "no " << type << " on " << path;
        return Json();
    }

    GameEngine game;
};

TEST_P(ReducedMotionTest, APurchaseSendsCoinsOnlyWithMotion) {
    auto& income = game.component<MoneyButton>("HUD/Buttons/IncomeButton");
    income.MoneyButtonPointerDown();
    income.MoneyButtonPointerUp();
    game.step(3);
    EXPECT_EQ(field("HUD/Coins", "CoinBurst", "flying").get<int>() > 0, !still());
}

TEST_P(ReducedMotionTest, ARefusedPressDimsThePriceAndShakesOnlyWithMotion) {
    const std::string button = "HUD/Buttons/SpeedButton";
    // Replaces the score SetUp stored, so there is no money when the button refuses.
    game.settings().setFloat("score", 0);
    game.component<ButtonFeedback>(button).Refused();
    // Both resting values are read before the next frame runs, as the baseline for the frames that
    // follow.
    const Json rest = field(button + "/Disabled", "UiRect", "anchoredPosition");
    const Json restColour = field(button + "/Disabled/Face/Price", "UiLabel", "color");
    bool moved = false;
    // A shake may pass through the resting place, so one differing frame out of ten is enough. The
    // colour is compared only after the tenth, so the price must still be dimmed then.
    for (int frame = 0; frame < 10; ++frame) {
        game.step();
        moved = moved || field(button + "/Disabled", "UiRect", "anchoredPosition") != rest;
    }
    EXPECT_EQ(moved, !still());
    EXPECT_NE(field(button + "/Disabled/Face/Price", "UiLabel", "color"), restColour)
        << "the dimmed price tells either way";
}

TEST_P(ReducedMotionTest, TheTrucksGrowWithTheZoomOnlyWithMotion) {
    SceneObject& camera = game.find("Main Camera");
    camera.setPosition(camera.position() + Vec3(0, 70, 0));  // as high as a zoom goes
    game.step(2);
    const float scale = game.component<ZoomReadable>("DigTruck").shownScale();
    if (still())
        EXPECT_EQ(scale, 1);
    else
        EXPECT_GT(scale, 1.5f);
}

// Bool() gives false and true, which become the test name endings Usual and Reduced.
INSTANTIATE_TEST_SUITE_P(Setting, ReducedMotionTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Reduced" : "Usual"; });

}  // namespace
}  // namespace regolith
