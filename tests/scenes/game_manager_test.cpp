// The game manager: its singleton and pop-up template, the level it reports (rounded to nearest,
// ties to even, refused outside 32 bits), started and finished alternating with activation, and
// a level that cannot be sent failing the manager alone while the game goes on.
#include "scenes/game_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "digging/disbaled_dig_bricks.h"
#include "economy/economy_test_engine.h"
#include "economy/ui_script.h"

namespace regolith {
namespace {

const char* const kFixtures = REGOLITH_TEST_DIR "/scenes/fixtures";

Json started(int level) {
    return Json{{"event", "gameStarted"}, {"level", level}};
}
const Json kFinished{{"event", "gameFinished"}, {"levelComplete", true}, {"score", 0}};

TEST(GameManagerTest, IsTheInstanceAndHoldsThePopUpTemplate) {
    EconomyTestEngine test(StoredSettings::inMemory(), kFixtures);
    test.start("game_manager");
    auto& manager = test.component<GameManager>("Manager");
    EXPECT_EQ(GameManager::Instance(), &manager);
    ASSERT_TRUE(manager.NumberPopUp());
    EXPECT_EQ(manager.NumberPopUp()->name(), "Popup");
    EXPECT_TRUE(manager.NumberPopUp()->isTemplate());
    test.destroyEngine();
    EXPECT_EQ(GameManager::Instance(), nullptr) << "a manager whose scene is gone reads as none";
}

TEST(GameManagerTest, ReportsTheStoredRentLevelRoundedToNearestTiesToEven) {
    const std::vector<std::pair<float, int>> cases = {
        {0, 1}, {1, 1}, {7, 7}, {2.5f, 2}, {3.5f, 4}, {4.4f, 4}, {-2.5f, -2}, {1e9f, 1000000000}};
    for (const auto& [stored, reported] : cases) {
        SCOPED_TRACE(stored);
        EconomyTestEngine test(StoredSettings::inMemory(), kFixtures);
        test.start({{"rentLevel", stored}}, "game_manager");
        ASSERT_EQ(test.sdk().notifications().size(), 1u);
        EXPECT_EQ(test.sdk().notifications()[0], started(reported));
    }
}

TEST(GameManagerTest, LevelsOutsideThirtyTwoBitsAreAnOverflow) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float level : {2147483648.0f, -2147483904.0f, 3e9f, inf, -inf, nan})
        EXPECT_THROW(GameManager::levelForSdk(level), std::overflow_error) << level;
    EXPECT_EQ(GameManager::levelForSdk(2147483520.0f), 2147483520);  // largest float below 2^31
    EXPECT_EQ(GameManager::levelForSdk(-2147483648.0f), INT32_MIN);
}

TEST(GameManagerTest, FinishedGamesReportScoreZeroAndStartedAndFinishedAlternate) {
    EconomyTestEngine test(StoredSettings::inMemory(), kFixtures);
    test.start({{"score", 98765}, {"rentLevel", 3}}, "game_manager");
    SceneObject& manager = test.find("Manager");
    test.frame();
    manager.setActive(false);
    EXPECT_TRUE(EconomyTestEngine::fieldValue(*manager.getComponent<GameManager>(), "hasWon"));
    manager.setActive(true);
    EXPECT_FALSE(EconomyTestEngine::fieldValue(*manager.getComponent<GameManager>(), "hasWon"));
    test.frame();
    EXPECT_EQ(test.sdk().notifications(), (std::vector<Json>{started(3), kFinished, started(3)}));
    test.engine().quit();
    EXPECT_EQ(test.sdk().notifications().back(), kFinished) << "quitting finishes the game";
    EXPECT_EQ(test.sdk().notifications().size(), 4u);
}

// The engine reports the manager's failure and goes on: the panel keeps counting the money.
TEST(GameManagerTest, AnUnsendableLevelFailsTheManagerAloneAndTheGameGoesOn) {
    EconomyTestEngine test(StoredSettings::inMemory(), kFixtures);
    test.start({{"rentLevel", 5e9f}}, "game_manager");
    EXPECT_TRUE(test.sdk().notifications().empty());
    ASSERT_FALSE(test.log().lines().empty());
    EXPECT_NE(test.log().lines().back().find("GameManager on 'Manager' failed in onEnable"),
              std::string::npos)
        << test.log().lines().back();
    DisbaledDigBricks::OnBrickDisabled.raise();
    test.frame();
    EXPECT_EQ(test.component<UIScript>("Panel").Score(), 6);
    EXPECT_TRUE(test.shown("Manager"));
}

// In the game scene the score panel comes first, so the level sent is the stored one.
TEST(GameManagerTest, TheGameSceneSendsTheStoredLevel) {
    EconomyTestEngine test(StoredSettings::inMemory(), kGameScenes);
    test.start({{"rentLevel", 7}}, "SampleScene");
    ASSERT_FALSE(test.sdk().notifications().empty());
    EXPECT_EQ(test.sdk().notifications()[0], started(7));
}

}  // namespace
}  // namespace regolith
