// The settings panel in the game scene: hidden before the first frame, opened by the gear and
// closed by its X, holding every touch while open (no purchase, no boost, nothing for the camera),
// the battery saver stored and back after a restart, and "Reset progress" behind its question:
// Cancel keeps everything, Reset clears the progress and starts the intro as a first start. The
// player's options are stored at once and shown as they stand; where progress is kept is shown
// from the home folder as ~, in full on a tap.
#include <gtest/gtest.h>

#include "digging/truck_dig_particles.h"
#include "economy/settings_panel.h"
#include "economy_test_engine.h"
#include "platform/engine_fixture.h"
#include "platform/player_options.h"
#include "platform/ui_label.h"
#include "platform/ui_modal.h"
#include "platform/ui_rect.h"

namespace regolith {
namespace {

const std::string kPanel = "HUD/SettingsPanel";

struct BoostCounter {
    int boosts = 0;
    void TruckDigParticles_OnPlayerTouched() { ++boosts; }
};

class SettingsPanelTest : public ::testing::Test {
  protected:
    void start(const std::vector<std::pair<std::string, float>>& stored = {}) {
        test->start(stored, "SampleScene");
        test->frame();
    }
    // A finger down and up on the middle of an element, one frame each.
    void tap(const std::string& path) {
        const Vec2 centre = test->component<UiRect>(path).screenRect().center();
        test->frame({Touch{0, TouchPhase::Began, centre, {0, 0}}});
        test->frame({Touch{0, TouchPhase::Ended, centre, {0, 0}}});
        test->frame();
    }
    // Two fingers spread apart over the quarry for ten frames.
    void pinch() {
        test->frame({Touch{0, TouchPhase::Began, {220, 500}, {0, 0}},
                     Touch{1, TouchPhase::Began, {320, 500}, {0, 0}}});
        for (int i = 1; i <= 10; ++i)
            test->frame({Touch{0, TouchPhase::Moved, {220.0f - 8 * i, 500}, {-8, 0}},
                         Touch{1, TouchPhase::Moved, {320.0f + 8 * i, 500}, {8, 0}}});
        test->frame({Touch{0, TouchPhase::Ended, {140, 500}, {0, 0}},
                     Touch{1, TouchPhase::Ended, {400, 500}, {0, 0}}});
        test->step(30);
    }
    Vec3 camera() { return test->find("Main Camera").position(); }
    float rentLevel() { return test->component<UIScript>("HUD/ScorePanel").LeveleScore(); }
    bool open() { return test->shown(kPanel); }

    std::unique_ptr<EconomyTestEngine> test =
        std::make_unique<EconomyTestEngine>(StoredSettings::inMemory(), kGameScenes);
};

// The game scene keeps the panel hidden in its file (its text names the data folder, which would
// make every dump differ); a panel left shown is hidden before the first frame.
TEST(SettingsButtonTest, HidesItsPanelBeforeTheFirstFrame) {
    EconomyTestEngine test;
    test.start("settings_button");
    EXPECT_TRUE(test.shown("Panel"));
    EXPECT_TRUE(UiModal::touchesCaptured(test.scene()));
    test.frame();
    EXPECT_FALSE(test.shown("Panel"));
    EXPECT_FALSE(UiModal::touchesCaptured(test.scene()));
}

TEST_F(SettingsPanelTest, OpenedByTheGearClosedByItsX) {
    start();
    EXPECT_FALSE(open());
    tap("HUD/SettingsGear");
    EXPECT_TRUE(open());
    EXPECT_FALSE(test->shown(kPanel + "/ConfirmReset"));
    EXPECT_EQ(test->component<UiLabel>(kPanel + "/Card/Version").text(),
              "Version " REGOLITH_VERSION);
    EXPECT_EQ(test->component<UiLabel>(kPanel + "/Card/Storage").text(),
              "Progress is kept for this run only");
    tap(kPanel + "/Card/Close");
    EXPECT_FALSE(open());
}

// The first rent is free: a tap on the rent button rents, unless the panel is open.
TEST_F(SettingsPanelTest, WhileOpenTouchesReachNeitherTheButtonsNorTheBoostNorTheCamera) {
    start();
    BoostCounter counter;
    TruckDigParticles::OnPlayerTouched.subscribe(&counter,
                                                 &BoostCounter::TruckDigParticles_OnPlayerTouched);
    const std::string rent = "HUD/Buttons/RentButton/Controller";
    const Vec2 middleOfTheQuarry{270, 500};
    tap("HUD/SettingsGear");
    const int boostsBefore = counter.boosts;
    tap(rent);
    test->frame({Touch{0, TouchPhase::Began, middleOfTheQuarry, {0, 0}}});
    test->frame({Touch{0, TouchPhase::Ended, middleOfTheQuarry, {0, 0}}});
    EXPECT_EQ(rentLevel(), 1) << "no purchase through the panel";
    EXPECT_EQ(counter.boosts, boostsBefore) << "no boost through the panel";
    EXPECT_TRUE(UiModal::touchesCaptured(test->scene()));
    EXPECT_TRUE(test->ui.isOverUi(test->scene(), middleOfTheQuarry)) << "the camera leaves it";

    const Vec3 before = camera();
    pinch();
    EXPECT_EQ(camera(), before) << "no zoom through the panel";

    tap(kPanel + "/Card/Close");
    EXPECT_FALSE(UiModal::touchesCaptured(test->scene()));
    pinch();
    EXPECT_NE(camera(), before) << "the same pinch zooms once the panel is closed";
    tap(rent);
    EXPECT_EQ(rentLevel(), 2);
    EXPECT_GT(counter.boosts, boostsBefore);
    TruckDigParticles::OnPlayerTouched.unsubscribe(
        &counter, &BoostCounter::TruckDigParticles_OnPlayerTouched);
}

TEST_F(SettingsPanelTest, TheBatterySaverIsStoredAndComesBackAfterARestart) {
    start();
    tap("HUD/SettingsGear");
    EXPECT_TRUE(test->shown(kPanel + "/Card/BatterySaver/Toggle/Off"));
    tap(kPanel + "/Card/BatterySaver/Toggle");
    EXPECT_TRUE(test->shown(kPanel + "/Card/BatterySaver/Toggle/On"));
    EXPECT_FALSE(test->shown(kPanel + "/Card/BatterySaver/Toggle/Off"));
    EXPECT_EQ(test->settings().getInt("batterySaver"), 1);

    test = std::make_unique<EconomyTestEngine>(StoredSettings::inMemory(), kGameScenes);
    test->settings().setInt("batterySaver", 1);
    start();
    tap("HUD/SettingsGear");
    EXPECT_TRUE(test->shown(kPanel + "/Card/BatterySaver/Toggle/On"));
    tap(kPanel + "/Card/BatterySaver/Toggle");
    EXPECT_EQ(test->settings().getInt("batterySaver"), 0);
}

struct OptionCase {
    const char* row;
    std::string_view key;
    const char* on;  // the row's part shown while the option is on
    const char* off;
    const char* turnOn;  // what to tap to turn it on, and to turn it off again
    const char* turnOff;
};

TEST_F(SettingsPanelTest, EachOptionIsStoredAtOnceAndShownAsItStands) {
    const OptionCase cases[] = {
        {"FollowConstruction", PlayerOptions::kFollowConstructionKey, "Toggle/On", "Toggle/Off",
         "Toggle", "Toggle"},
        {"ReduceMotion", PlayerOptions::kReduceMotionKey, "Toggle/On", "Toggle/Off", "Toggle",
         "Toggle"},
        {"TextSize", PlayerOptions::kTextSizeKey, "Large/Chosen", "Normal/Chosen", "Large",
         "Normal"},
    };
    start();
    tap("HUD/SettingsGear");
    for (const OptionCase& each : cases) {
        SCOPED_TRACE(each.row);
        const std::string row = kPanel + "/Card/" + each.row + "/";
        EXPECT_FALSE(test->settings().hasInt(each.key)) << "off until the player chooses";
        EXPECT_TRUE(test->shown(row + each.off));
        EXPECT_FALSE(test->shown(row + each.on));
        tap(row + each.turnOn);
        EXPECT_EQ(test->settings().getInt(each.key), 1);
        EXPECT_TRUE(test->shown(row + each.on));
        EXPECT_FALSE(test->shown(row + each.off));
        tap(row + each.turnOff);
        EXPECT_EQ(test->settings().getInt(each.key), 0);
        EXPECT_TRUE(test->shown(row + each.off));
    }
}

TEST(SettingsPanelStorageTest, ShowsTheDataFolderFromTheHomeFolderAndInFullOnATap) {
    TempFolder home("home");
    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    setenv("HOME", home.path().c_str(), 1);
    const std::string gear = "HUD/SettingsGear", storage = kPanel + "/Card/Storage";
    const auto scenario = home.write(
        "storage.json", R"({"scene": "SampleScene", "settings": {"ints": {"scene": 1}}, "steps": [
            {"at": 1, "widget": ")" +
                            gear + R"(", "event": "click"},
            {"at": 1.1, "dump": ")" +
                            (home.path() / "short.json").string() + R"("},
            {"at": 1.2, "widget": ")" +
                            storage + R"(", "event": "click"},
            {"at": 1.3, "dump": ")" +
                            (home.path() / "full.json").string() + R"("}]})");
    const ProgramRun run =
        runRegolith("--headless --data-dir '" + (home.path() / "games" / "regolith").string() +
                    "' --scenario '" + scenario.string() + "'");
    if (oldHome)
        setenv("HOME", keptHome.c_str(), 1);
    else
        unsetenv("HOME");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto storageText = [&](const char* dump) {
        const Json state = Json::parse(readText(home.path() / dump));
        for (const Json& object : state["objects"])
            if (object["path"] == storage)
                for (const Json& component : object["components"])
                    if (component["type"] == "UiLabel") return component["fields"]["text"];
        return Json();
    };
    EXPECT_EQ(storageText("short.json"), "Progress is saved in\n~/games/regolith");
    EXPECT_EQ(storageText("full.json"),
              "Progress is saved in\n" + (home.path() / "games" / "regolith").string());
}

TEST_F(SettingsPanelTest, ResetAsksFirstThenClearsTheProgressAndPlaysTheIntroAsAFirstStart) {
    test->settings().setInt("scene", 1);
    test->settings().setInt("truckCount", 3);
    test->settings().setInt("Buldozer", 1);
    test->settings().setInt("generalIndex", 4);
    start({{"score", 5000}, {"rentLevel", 4}, {"popup", 14}, {"speed", 5.5f}});
    tap("HUD/SettingsGear");
    tap(kPanel + "/Card/ResetProgress");
    EXPECT_TRUE(test->shown(kPanel + "/ConfirmReset"));
    tap(kPanel + "/ConfirmReset/Dialog/Cancel");
    EXPECT_FALSE(test->shown(kPanel + "/ConfirmReset"));
    EXPECT_EQ(test->settings().getFloat("score"), 5000) << "Cancel keeps everything";

    tap(kPanel + "/Card/ResetProgress");
    tap(kPanel + "/ConfirmReset/Dialog/Confirm");
    for (const char* key : {"scene", "truckCount", "Buldozer", "generalIndex"})
        EXPECT_EQ(test->settings().getInt(key), 0) << key;
    for (const char* key : {"score", "rentLevel", "popup", "speed"})
        EXPECT_EQ(test->settings().getFloat(key), 0) << key;
    test->step(10);
    EXPECT_EQ(test->scene().name(), "Velkor");
    test->step(60);
    EXPECT_EQ(test->scene().name(), "Velkor") << "a first start stays for the story";
}

// The intro replaces the game only at the end of the frame: a building that finishes after the
// confirm in that same frame stores its index again, and the reset must still win.
TEST_F(SettingsPanelTest, ProgressStoredLaterInTheConfirmingFrameIsErasedToo) {
    test->settings().setInt("generalIndex", 4);
    start({{"score", 5000}});
    tap("HUD/SettingsGear");
    test->component<SettingsPanel>(kPanel).ConfirmReset();
    test->settings().setInt("generalIndex", 5);
    test->settings().setFloat("score", 5100);
    test->frame();
    EXPECT_EQ(test->scene().name(), "Velkor");
    EXPECT_EQ(test->settings().getInt("generalIndex"), 0);
    EXPECT_EQ(test->settings().getFloat("score"), 0);
}

}  // namespace
}  // namespace regolith
