// The components as views of the one progress: a value set through any one of their fields (as a
// scenario step does) is what every other shows and uses, and it goes with its scene.
#include <gtest/gtest.h>

#include "economy/economy_test_engine.h"
#include "economy/truck_dig_ui.h"
#include "progress/player_progress.h"

namespace regolith {
namespace {

TEST(ProgressViews, TheIncomePerBrickSetOnOneViewIsWhatEveryViewShowsAndEarns) {
    EconomyTestEngine test(StoredSettings::inMemory(), kEconomyFixtures);
    test.start("truck_numbers");
    auto& panel = test.component<UIScript>("Panel");
    auto& button = test.component<MoneyButton>("Income");
    auto& numbers = test.component<TruckDigUI>("Truck");
    test.setField(numbers, "obj", 9);
    EXPECT_EQ(EconomyTestEngine::field(panel, "incrementScoreWithMoneyButton"), 9);
    EXPECT_EQ(EconomyTestEngine::field(button, "popUpScore"), 9);
    DisbaledDigBricks::OnBrickDisabled.raise();
    EXPECT_EQ(panel.Score(), 9);

    // Money past a float's whole units, set as a scenario would.
    test.setField(panel, "score", 100000001.0);
    DisbaledDigBricks::OnBrickDisabled.raise();
    EXPECT_EQ(panel.Score(), 100000010.0);
    EXPECT_EQ(EconomyTestEngine::fieldValue(panel, "score").get<double>(), 100000010.0);
}

TEST(ProgressViews, EachGameSceneLoadsItsOwnProgressFromTheStore) {
    EconomyTestEngine test;
    test.start({{"score", 700}});
    test.setField(test.component<UIScript>("Panel"), "score", 50);
    test.settings().setFloat("score", 900);  // as a reset or another run would leave the store
    test.engine().loadScene("economy_panel");
    test.frame();
    EXPECT_EQ(test.component<UIScript>("Panel").Score(), 900);
    EXPECT_EQ(PlayerProgress::findIn(test.engine())->money, 900);
}

}  // namespace
}  // namespace regolith
