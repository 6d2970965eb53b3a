// What the player sees of an action, through the dump of a headless run of the real game: each
// purchase pops its own button and sends coins to the money, a press on a grey, unaffordable button
// shakes it and dims its price while the money stays, and a finished building raises the banner
// with its name. Each animation settles back to rest. And the back button of a scenario.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine_fixture.h"

namespace regolith {
namespace {

const std::string kButtons = "HUD/Buttons/";

// One run of the game scene with stored money, the scenario's steps, and its dumps in order.
class FeedbackRun {
  public:
    explicit FeedbackRun(const std::string& steps, int dumps, float money = 100000) {
        std::string scenario = R"({"scene": "SampleScene", "settings": {"ints": {"scene": 1},
            "floats": {"score": )" +
                               std::to_string(money) + R"(}}, "steps": [)" + steps + "]}";
        for (int dump = 0; dump < dumps; ++dump) {
            const std::string marker = "@" + std::to_string(dump);
            const auto at = scenario.find('"' + marker + '"');
            scenario.replace(at + 1, marker.size(), (folder_.path() / (marker + ".json")).string());
        }
        const auto file = folder_.write("feedback.json", scenario);
        const ProgramRun run =
            runRegolith("--headless --quiet --data-dir '" + (folder_.path() / "data").string() +
                        "' --scenario '" + file.string() + "'");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        for (int dump = 0; dump < dumps; ++dump)
            dumps_.push_back(
                Json::parse(readText(folder_.path() / ("@" + std::to_string(dump) + ".json"))));
    }

    // A registered field of a component as the dump shows it.
    const Json& field(int dump, const std::string& path, const std::string& type,
                      const std::string& name) const {
        for (const Json& object : dumps_.at(dump)["objects"]) {
            if (object["path"] != path) continue;
            for (const Json& component : object["components"])
                if (component["type"] == type) return component["fields"][name];
        }
        ADD_FAILURE() << "no " << type << " on " << path;
        static const Json none;
        return none;
    }
    bool active(int dump, const std::string& path) const {
        for (const Json& object : dumps_.at(dump)["objects"])
            if (object["path"] == path) return object["activeInHierarchy"];
        return false;
    }
    float popLeft(int dump, const std::string& button) const {
        return field(dump, kButtons + button, "ButtonFeedback", "popLeft");
    }
    float shakeLeft(int dump, const std::string& button) const {
        return field(dump, kButtons + button, "ButtonFeedback", "shakeLeft");
    }
    int coinsFlying(int dump) const { return field(dump, "HUD/Coins", "CoinBurst", "flying"); }

  private:
    TempFolder folder_{"feedback"};
    std::vector<Json> dumps_;
};

struct PurchaseCase {
    const char* button;
};

class PurchaseFeedbackTest : public ::testing::TestWithParam<PurchaseCase> {};

TEST_P(PurchaseFeedbackTest, PopsItsOwnButtonSendsCoinsAndSettles) {
    const std::string button = GetParam().button;
    const std::string controller = kButtons + button + "/Controller";
    FeedbackRun run(R"({"at": 1, "widget": ")" + controller + R"(", "event": "pointerDown"},
        {"at": 1.05, "widget": ")" +
                        controller + R"(", "event": "pointerUp"},
        {"at": 1.15, "dump": "@0"}, {"at": 3, "dump": "@1"})",
                    2);
    for (const char* other : {"IncomeButton", "SpeedButton", "RentButton"}) {
        SCOPED_TRACE(other);
        if (other == button) {
            EXPECT_GT(run.popLeft(0, other), 0);
            const float scale =
                run.field(0, kButtons + other + "/NotPressed", "UiRect", "scale").get<float>();
            EXPECT_GT(scale, 1.0f) << "swollen halfway through the pop";
        } else {
            EXPECT_EQ(run.popLeft(0, other), 0);
        }
        EXPECT_EQ(run.shakeLeft(0, other), 0);
        EXPECT_EQ(run.popLeft(1, other), 0);
        EXPECT_EQ(run.field(1, kButtons + other + "/NotPressed", "UiRect", "scale"), 1.0);
    }
    EXPECT_EQ(run.coinsFlying(0), 7);
    EXPECT_EQ(run.coinsFlying(1), 0) << "every coin has landed and hidden";
    EXPECT_FALSE(run.active(1, "HUD/Coins/Coin0"));
}

INSTANTIATE_TEST_SUITE_P(Buttons, PurchaseFeedbackTest,
                         ::testing::Values(PurchaseCase{"IncomeButton"},
                                           PurchaseCase{"SpeedButton"}, PurchaseCase{"RentButton"}),
                         [](const auto& test) { return std::string(test.param.button); });

// With no money the income and speed buttons are grey: a press shakes the pressed one only, dims
// its price and buys nothing; then the look is back where it was, its price at its colour.
TEST(RefusedPurchaseTest, AGreyButtonShakesAndDimsItsPriceAndTheMoneyStays) {
    const std::string disabled = kButtons + "IncomeButton/Disabled";
    FeedbackRun run(R"({"at": 1, "dump": "@0"},
        {"at": 1, "widget": ")" +
                        disabled + R"(", "event": "pointerDown"},
        {"at": 1, "widget": ")" +
                        disabled + R"(", "event": "pointerUp"},
        {"at": 1.1, "dump": "@1"}, {"at": 2, "dump": "@2"})",
                    3, 0);
    ASSERT_TRUE(run.active(0, disabled)) << "the income button starts unaffordable";
    EXPECT_GT(run.shakeLeft(1, "IncomeButton"), 0);
    EXPECT_EQ(run.shakeLeft(1, "SpeedButton"), 0);
    EXPECT_EQ(run.popLeft(1, "IncomeButton"), 0) << "nothing was bought";
    EXPECT_EQ(run.coinsFlying(1), 0);
    const Json& restColour = run.field(0, disabled + "/Face/Price", "UiLabel", "color");
    EXPECT_NE(run.field(1, disabled + "/Face/Price", "UiLabel", "color"), restColour);
    EXPECT_EQ(run.field(2, disabled + "/Face/Price", "UiLabel", "color"), restColour);
    EXPECT_EQ(run.field(2, disabled, "UiRect", "anchoredPosition"),
              run.field(0, disabled, "UiRect", "anchoredPosition"));
    EXPECT_EQ(run.shakeLeft(2, "IncomeButton"), 0);
    EXPECT_EQ(run.field(1, "HUD/ScorePanel/MoneyBox/Money", "UiLabel", "text"), " 0");
}

// One load laid by the site tool finishes the first two buildings: the banner springs up over the
// site with the name of the one that opened last, then goes.
TEST(BuildingCelebrationTest, AFinishedBuildingShowsItsNameOnABannerForAFewSeconds) {
    FeedbackRun run(R"({"at": 0.5, "dump": "@0"}, {"at": 0.5, "call": "BrickLayer.LayLoad"},
        {"at": 1.5, "dump": "@1"}, {"at": 6, "dump": "@2"})",
                    3);
    EXPECT_FALSE(run.active(0, "HUD/Celebration"));
    ASSERT_TRUE(run.active(1, "HUD/Celebration"));
    EXPECT_EQ(run.field(1, "HUD/Celebration/Name", "UiLabel", "text"), "Workshop");
    EXPECT_GT(run.field(1, "Celebration", "BuildingCelebration", "shownLeft").get<float>(), 0);
    EXPECT_FALSE(run.active(2, "HUD/Celebration"));
}

// The phone's back button as a scenario presses it (Escape in the window).
TEST(BackButtonScenarioTest, OpensTheSettingsPanelAndThenClosesIt) {
    FeedbackRun run(R"({"at": 1, "back": true}, {"at": 1.1, "dump": "@0"},
        {"at": 2, "back": true}, {"at": 2.1, "dump": "@1"})",
                    2);
    EXPECT_TRUE(run.active(0, "HUD/SettingsPanel"));
    EXPECT_FALSE(run.active(1, "HUD/SettingsPanel"));
}

}  // namespace
}  // namespace regolith
