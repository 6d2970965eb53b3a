// Earnings while away: the reckoning (a minute at least, eight hours at most, nothing for a clock
// that went back), the pace over the last minutes played, and the panel in the game scene: shown
// after a minute away, paid once on Collect, never paid twice across a restart or a crash between
// storing it collected and paying, and not offered at all with the setting off.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "digging/disbaled_dig_bricks.h"
#include "economy/away_earnings.h"
#include "economy/away_reckoning.h"
#include "economy/earning_rate.h"
#include "economy/ui_script.h"
#include "platform/ui_label.h"
#include "platform/ui_modal.h"
#include "platform/ui_widget.h"
#include "support/game_engine.h"
#include "support/test_files.h"

namespace regolith {
namespace {

constexpr double kHour = 3600;

TEST(AwayReckoningTest, CountsFromAMinuteUpToEightHoursAndNothingForAClockGoneBack) {
    const double left = 2'000'000'000;
    struct Case {
        const char* what;
        double away;
        float perMinute;
        bool offered;
        float money;
    };
    const Case cases[] = {
        {"59 s is no absence", 59, 100, false, 0},
        {"59.9 s neither", 59.9, 100, false, 0},
        {"a minute is", 60, 100, true, 100},
        {"an hour", kHour, 100, true, 6000},
        {"eight hours", 8 * kHour, 100, true, 48000},
        {"ten hours earn eight", 10 * kHour, 100, true, 48000},
        {"a week earns eight", 7 * 24 * kHour, 100, true, 48000},
        {"a clock gone back", -kHour, 100, false, 0},
        {"no pace", kHour, 0, false, 0},
        {"a broken pace", kHour, std::nanf(""), false, 0},
        {"fractions rounded down", 90, 3, true, 4},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const AwayReckoning reckoning = reckonAway(left, left + each.away, each.perMinute);
        EXPECT_EQ(reckoning.offered, each.offered);
        EXPECT_FLOAT_EQ(reckoning.money, each.money);
        EXPECT_LE(reckoning.secondsCounted, AwayReckoning::kMostSeconds);
        EXPECT_GE(reckoning.secondsAway, 0);
    }
}

TEST(EarningRateTest, IsThePaceOfTheLastFiveMinutesPlayed) {
    EarningRate rate;
    rate.earned(50);
    rate.played(30);
    EXPECT_FALSE(rate.moneyPerMinute()) << "half a minute tells too little";
    rate.played(30);
    ASSERT_TRUE(rate.moneyPerMinute());
    EXPECT_FLOAT_EQ(*rate.moneyPerMinute(), 50);

    // Ten minutes at a new pace, in frame-sized steps: the old one has left the window.
    for (int frame = 0; frame < 10 * 60 * 60; ++frame) {
        rate.played(1.0 / 60);
        if (frame % 60 == 0) rate.earned(4);  // 4 a second
    }
    ASSERT_TRUE(rate.moneyPerMinute());
    EXPECT_NEAR(*rate.moneyPerMinute(), 240, 2);

    // Idle for a minute: the pace falls by a fifth, not to nothing.
    rate.played(60);
    EXPECT_NEAR(*rate.moneyPerMinute(), 192, 3);
}

// The game scene over a store that outlives the engine, as the player's file does.
class AwayEarningsTest : public ::testing::Test {
  protected:
    static constexpr double kLeft = 1'900'000'000;

    void SetUp() override { folder_ = test_files::freshTestFolder(); }

    std::unique_ptr<GameEngine> open(double wallClock) {
        auto game =
            std::make_unique<GameEngine>(StoredSettings::open(folder_, [](const std::string&) {}));
        game->settings().setInt("scene", 1);
        game->engine().setWallClock(wallClock);
        game->start("SampleScene");
        game->step();
        return game;
    }
    // A player who left at kLeft earning `perMinute` and comes back `away` seconds later.
    std::unique_ptr<GameEngine> comeBack(double away, float perMinute = 120, float money = 1000) {
        {
            auto store = StoredSettings::open(folder_, [](const std::string&) {});
            store->setInt(AwayEarnings::kTimeKey,
                          static_cast<int>(kLeft - AwayEarnings::kStoreEpoch));
            store->setFloat(AwayEarnings::kRateKey, perMinute);
            store->setFloat("score", money);
            store->save();
            store->close();
        }
        return open(kLeft + away);
    }
    static bool panelShown(const GameEngine& game) { return game.shown("HUD/AwayPanel/Shade"); }
    static float money(const GameEngine& game) {
        return game.component<UIScript>("HUD/ScorePanel").Score();
    }
    static void click(GameEngine& game, const std::string& path) {
        game.find(path).getComponent<UiWidget>()->dispatch(PointerEvent::Click);
        game.step();
    }
    static void collect(GameEngine& game) { click(game, "HUD/AwayPanel/Shade/Card/Collect"); }
    std::filesystem::path folder_;
};

TEST_F(AwayEarningsTest, ThePanelComesAfterAMinuteAwayNotBefore) {
    struct Case {
        double away;
        bool shown;
    };
    for (const Case each : {Case{59, false}, Case{60, true}, Case{-kHour, false}}) {
        SCOPED_TRACE(each.away);
        auto game = comeBack(each.away);
        EXPECT_EQ(panelShown(*game), each.shown);
        EXPECT_EQ(UiModal::touchesCaptured(game->scene()), each.shown);
        game.reset();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
}

TEST_F(AwayEarningsTest, CollectPaysTheCappedSumOnceAndARestartOffersNothingMore) {
    auto game = comeBack(12 * kHour, 120, 1000);
    ASSERT_TRUE(panelShown(*game));
    const float eightHours = 120 * 8 * 60;
    EXPECT_EQ(game->component<UiLabel>("HUD/AwayPanel/Shade/Card/Money").text(), "+57600");
    EXPECT_EQ(game->component<UiLabel>("HUD/AwayPanel/Shade/Card/TimeAway").text(),
              "Away 12 h 00 min (8 h at most)");
    const float before = money(*game);
    collect(*game);
    EXPECT_FALSE(panelShown(*game));
    EXPECT_FLOAT_EQ(money(*game), before + eightHours);
    game->component<AwayEarnings>("HUD/AwayPanel").Collect();  // a second tap in the same frame
    EXPECT_FLOAT_EQ(money(*game), before + eightHours);

    // Quit at once and start again a few seconds later: nothing more to collect.
    const float paid = money(*game);
    game->engine().quit();
    game.reset();
    auto again = open(kLeft + 12 * kHour + 5);
    EXPECT_FALSE(panelShown(*again));
    EXPECT_FLOAT_EQ(money(*again), paid);
}

TEST_F(AwayEarningsTest, AnOfferNotYetCollectedSurvivesARestartWithoutGrowingTwice) {
    auto game = comeBack(kHour, 120);
    ASSERT_TRUE(panelShown(*game));
    game->engine().quit();  // closed without collecting
    game.reset();
    auto again = open(kLeft + kHour + 10);
    ASSERT_TRUE(panelShown(*again));
    EXPECT_FLOAT_EQ(again->component<AwayEarnings>("HUD/AwayPanel").Offered(), 7200)
        << "the hour is reckoned once; ten seconds more is no absence";
}

struct CrashOnCollect {
    void AwayEarnings_OnCollected(float) { throw std::runtime_error("power cut"); }
};

TEST_F(AwayEarningsTest, ACrashBetweenStoringCollectedAndPayingNeverPaysTwice) {
    auto game = comeBack(2 * kHour, 120, 1000);
    ASSERT_TRUE(panelShown(*game));
    CrashOnCollect crash;
    AwayEarnings::OnCollected.subscribe(&crash, &CrashOnCollect::AwayEarnings_OnCollected);
    EXPECT_THROW(game->component<AwayEarnings>("HUD/AwayPanel").Collect(), std::runtime_error);
    AwayEarnings::OnCollected.unsubscribe(&crash, &CrashOnCollect::AwayEarnings_OnCollected);
    EXPECT_FLOAT_EQ(money(*game), 1000) << "the crash came before the money";
    game.reset();  // killed: no pause, no quit, nothing more saved

    auto again = open(kLeft + 2 * kHour + 30);
    EXPECT_FALSE(panelShown(*again));
    EXPECT_FLOAT_EQ(again->component<AwayEarnings>("HUD/AwayPanel").Offered(), 0);
    EXPECT_FLOAT_EQ(money(*again), 1000);
}

TEST_F(AwayEarningsTest, TheSettingTurnsItOffAndIsKept) {
    {
        auto game = open(kLeft);
        click(*game, "HUD/SettingsGear");
        EXPECT_TRUE(game->shown("HUD/SettingsPanel/Card/AwayEarnings/Toggle/On"));
        click(*game, "HUD/SettingsPanel/Card/AwayEarnings/Toggle");
        EXPECT_TRUE(game->shown("HUD/SettingsPanel/Card/AwayEarnings/Toggle/Off"));
        EXPECT_FALSE(game->shown("HUD/SettingsPanel/Card/AwayEarnings/Toggle/On"));
        EXPECT_EQ(game->settings().getInt(AwayEarnings::kOffKey), 1);
        game->engine().quit();
    }
    auto game = open(kLeft + 3 * kHour);
    EXPECT_FALSE(panelShown(*game));
    EXPECT_FLOAT_EQ(game->component<AwayEarnings>("HUD/AwayPanel").Offered(), 0);
}

TEST_F(AwayEarningsTest, APauseStoresTheTimeAndThePaceOfTheBricksDugAndAResumeOffersIt) {
    auto game = open(kLeft);
    const float start = money(*game);
    const UIScript& panel = game->component<UIScript>("HUD/ScorePanel");
    // Two minutes of bricks at a known income, over whatever the trucks dig themselves.
    for (int second = 0; second < 120; ++second) {
        DisbaledDigBricks::OnBrickDisabled.raise();
        game->step(60);
    }
    const float earned = panel.Score() - start;
    ASSERT_GT(earned, 120 * panel.IncomePerBrick() - 1);
    Engine& engine = game->engine();
    engine.setWallClock(kLeft + 100);
    engine.pause(true);
    StoredSettings& stored = game->settings();
    EXPECT_EQ(stored.getInt(AwayEarnings::kTimeKey),
              static_cast<int>(kLeft + 100 - AwayEarnings::kStoreEpoch));
    const float perMinute = stored.getFloat(AwayEarnings::kRateKey);
    EXPECT_NEAR(perMinute, earned / 2, earned / 2 * 0.02);

    engine.setWallClock(kLeft + 100 + 10 * 60);
    engine.pause(false);
    game->step();
    EXPECT_TRUE(panelShown(*game));
    EXPECT_NEAR(game->component<AwayEarnings>("HUD/AwayPanel").Offered(), perMinute * 10, 1);
}

}  // namespace
}  // namespace regolith
