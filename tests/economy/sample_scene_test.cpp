// The game scene's HUD loaded headless from assets/scenes: its labels after the money is set and
// after a tap on each button, which widgets call the economy, and its layout on a portrait phone
// and on landscape windows.
#include <gtest/gtest.h>

#include <map>

#include "economy/money_button.h"
#include "economy/settings_button.h"
#include "economy/speed_button.h"
#include "economy/ui_script.h"
#include "economy_test_engine.h"
#include "platform/ui_label.h"
#include "platform/ui_rect.h"
#include "platform/ui_widget.h"

namespace regolith {
namespace {

// These paths are the stems of every lookup below: parts such as "/Controller", "/Disabled" or
// "/Level" are appended to them. The income and speed buttons carry their own component, while the
// rent button is served by the UIScript on kPanel.
const std::string kPanel = "HUD/ScorePanel";
const std::string kIncome = "HUD/Buttons/IncomeButton";
const std::string kSpeed = "HUD/Buttons/SpeedButton";
const std::string kRent = "HUD/Buttons/RentButton";

// gtest builds a new fixture for each test, and with it a new engine on in-memory settings, so
// money and levels bought in one test do not reach the next.
class SampleSceneHudTest : public ::testing::Test {
  protected:
    // The frame after the start runs before a test reads anything, so labels and button looks are
    // checked as they stand after a first update.
    void SetUp() override {
        test.start("SampleScene");
        test.frame();
    }

    std::string text(const std::string& path) { return test.component<UiLabel>(path).text(); }
    // The rectangle is asked for on every call and not kept, so it follows a change of screen
    // size.
    Rect rectOf(const std::string& path) { return test.component<UiRect>(path).screenRect(); }
    // Press and release go in separate frames at one point, read before the press. The touch
    // passes through the UI like a player's, so the path must name a part that is shown and
    // uncovered. The third frame lets labels and looks follow before the caller reads them.
    void tap(const std::string& path) {
        Vec2 centre = rectOf(path).center();
        test.frame({Touch{0, TouchPhase::Began, centre, {0, 0}}});
        test.frame({Touch{0, TouchPhase::Ended, centre, {0, 0}}});
        test.frame();
    }
    // Checks one button as a whole. Affordable means the touchable part and the normal look are
    // shown and the grey look is hidden; unaffordable is the exact reverse. Whether "Pressed" is
    // shown is not checked.
    void expectButton(const std::string& button, const std::string& price, const std::string& level,
                      bool affordable) {
        SCOPED_TRACE(button);
        // Each look has its own price label, so all three must agree, the hidden ones included;
        // otherwise a change of look would show an old price.
        for (const char* look : {"NotPressed", "Pressed", "Disabled"})
            EXPECT_EQ(text(button + "/" + look + "/Face/Price"), price) << look;
        EXPECT_EQ(text(button + "/Level"), level);
        EXPECT_EQ(test.shown(button + "/Controller"), affordable);
        EXPECT_EQ(test.shown(button + "/NotPressed"), affordable);
        EXPECT_EQ(test.shown(button + "/Disabled"), !affordable);
    }

    EconomyTestEngine test{StoredSettings::inMemory(), kGameScenes};
};

// The money runs 2500, less 500 for income is 2000, less 500 for speed is 1500; the first rent
// costs 0 and the second 500, which leaves 1000.
TEST_F(SampleSceneHudTest, LabelsFollowTheMoneyAndEachTap) {
    EXPECT_EQ(text(kPanel + "/MoneyBox/Money"), " 0");
    EXPECT_EQ(text(kPanel + "/DiamondBox/DimondScore"), " 0");
    // With no money a price of 500 is out of reach, but the first rent at 0 is affordable, since 0
    // covers 0.
    expectButton(kIncome, " 500", " Lvl 1", false);
    expectButton(kRent, " 0", " Lvl 1", true);

    // The score is written straight into the component, so a frame has to pass before the labels
    // and looks show it.
    test.setField(test.component<UIScript>(kPanel), "score", 2500);
    test.frame();
    EXPECT_EQ(text(kPanel + "/MoneyBox/Money"), " 2500");
    expectButton(kIncome, " 500", " Lvl 1", true);
    expectButton(kSpeed, " 500", " Lvl 1", true);

    tap(kIncome + "/Controller");
    EXPECT_EQ(text(kPanel + "/MoneyBox/Money"), " 2000");
    expectButton(kIncome, " 1000", " Lvl 2", true);
    tap(kSpeed + "/Controller");
    EXPECT_EQ(text(kPanel + "/MoneyBox/Money"), " 1500");
    expectButton(kSpeed, " 1000", " Lvl 2", true);
    tap(kRent + "/Controller");
    tap(kRent + "/Controller");
    EXPECT_EQ(text(kPanel + "/MoneyBox/Money"), " 1000");
    // At 1000 the rent price of 2000 greys its button, while income and speed at exactly 1000 stay
    // affordable: money equal to the price is enough.
    expectButton(kRent, " 2000", " Lvl 3", false);
    expectButton(kIncome, " 1000", " Lvl 2", true);
    expectButton(kSpeed, " 1000", " Lvl 2", true);
}

// Walks every object of the scene and looks each widget up in three tables: refusals, then clicks,
// then presses. A widget added to the scene needs a row in one of them, or the test stops at it.
TEST_F(SampleSceneHudTest, OnlyTheTouchablePartsCallTheEconomy) {
    // Each pair holds the press binding first and the release binding second, written as object
    // path, colon, component, dot, method.
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {kIncome + "/Controller",
         {kIncome + ":MoneyButton.MoneyButtonPointerDown",
          kIncome + ":MoneyButton.MoneyButtonPointerUp"}},
        {kSpeed + "/Controller",
         {kSpeed + ":SpeedButton.SpeedButtonPointerDown",
          kSpeed + ":SpeedButton.SpeedButtonPointerUp"}},
        {kRent + "/Controller",
         {kPanel + ":UIScript.RentACarPointerDown", kPanel + ":UIScript.RentAPointerUp"}},
    };
    // The settings widgets are clicked, not pressed; the panel and its dialog cover the screen
    // with a widget bound to nothing, so that touches never reach what lies behind them.
    const std::string settings = "HUD/SettingsPanel";
    // The object called is often not the widget's own parent: the card's Close calls the gear, and
    // the away earnings toggle calls HUD/AwayPanel.
    const std::map<std::string, std::string> clicks = {
        {"HUD/SettingsGear", "HUD/SettingsGear:SettingsButton.OnSettingsPressed"},
        {settings, ""},
        {settings + "/Card/Close", "HUD/SettingsGear:SettingsButton.OnXbuttonPressed"},
        {settings + "/Card/BatterySaver/Toggle", settings + ":SettingsPanel.ToggleBatterySaver"},
        {settings + "/Card/ResetProgress", settings + ":SettingsPanel.ResetProgressPressed"},
        {settings + "/Card/Sound/EffectsToggle",
         settings + "/Card/Sound:SoundToggles.ToggleEffects"},
        {settings + "/Card/Sound/MusicToggle", settings + "/Card/Sound:SoundToggles.ToggleMusic"},
        {settings + "/ConfirmReset", ""},
        {settings + "/ConfirmReset/Dialog/Cancel", settings + ":SettingsPanel.CancelReset"},
        {settings + "/ConfirmReset/Dialog/Confirm", settings + ":SettingsPanel.ConfirmReset"},
        {settings + "/Card/Quit", settings + ":SettingsPanel.QuitPressed"},
        {settings + "/Card/FollowConstruction/Toggle",
         settings + ":SettingsPanel.ToggleFollowConstruction"},
        {settings + "/Card/ReduceMotion/Toggle", settings + ":SettingsPanel.ToggleReduceMotion"},
        {settings + "/Card/TextSize/Normal", settings + ":SettingsPanel.ChooseNormalText"},
        {settings + "/Card/TextSize/Large", settings + ":SettingsPanel.ChooseLargeText"},
        {settings + "/Card/Storage", settings + ":SettingsPanel.ToggleStoragePath"},
        {"HUD/Notice", ""},
        {"HUD/Notice/Card/Ok", "HUD/Notice:ProgressNotice.Dismiss"},
        {settings + "/Card/AwayEarnings/Toggle", "HUD/AwayPanel:AwayEarnings.ToggleAwayEarnings"},
        {"HUD/AwayPanel/Shade", ""},
        {"HUD/AwayPanel/Shade/Card/Collect", "HUD/AwayPanel:AwayEarnings.Collect"},
        {"HUD/ConstructionButton", "HUD/ConstructionButton:ConstructionView.ShowConstruction"},
        {"HUD/Celebration", "HUD/ConstructionButton:ConstructionView.ShowOpened"},
        {"CityComplete/Offer", "CityComplete:CityCompletePanel.ReopenPanel"},
        {"CityComplete/Panel/NewContract", "CityComplete:NewContract.SignNewContract"},
        {"CityComplete/Panel/Close", "CityComplete:CityCompletePanel.ClosePanel"},
    };
    // A press on a button's grey, unaffordable look only shakes it: the economy never hears it.
    const std::map<std::string, std::string> refusals = {
        {kIncome + "/Disabled", kIncome + ":ButtonFeedback.Refused"},
        {kSpeed + "/Disabled", kSpeed + ":ButtonFeedback.Refused"},
        {kRent + "/Disabled", kRent + ":ButtonFeedback.Refused"},
    };
    // The lookups catch a widget without a row; these counts catch the opposite, a row whose
    // widget is gone from the scene.
    int bound = 0;
    int clicked = 0;
    int refused = 0;
    // Hidden objects are visited too: with no money the income Controller is hidden, as is the
    // rent button's grey look, yet both must be counted.
    for (const auto& object : test.engine().scene().objects()) {
        const UiWidget* widget = object->getComponent<UiWidget>();
        if (!widget) continue;
        std::string path = Scene::pathOf(*object);
        if (auto refusal = refusals.find(path); refusal != refusals.end()) {
            EXPECT_EQ(widget->binding(PointerEvent::Down).text, refusal->second) << path;
            EXPECT_EQ(widget->binding(PointerEvent::Click).text, "") << path;
            ++refused;
            continue;
        }
        if (auto click = clicks.find(path); click != clicks.end()) {
            // A click widget must have nothing bound to the press, so that putting a finger down
            // does not act yet.
            EXPECT_EQ(widget->binding(PointerEvent::Click).text, click->second) << path;
            EXPECT_EQ(widget->binding(PointerEvent::Down).text, "") << path;
            ++clicked;
            continue;
        }
        auto found = expected.find(path);
        // This has to be an ASSERT: it leaves the test before the lines below dereference an end
        // iterator.
        ASSERT_NE(found, expected.end()) << "unexpected widget " << path;
        EXPECT_EQ(widget->binding(PointerEvent::Down).text, found->second.first);
        EXPECT_EQ(widget->binding(PointerEvent::Up).text, found->second.second);
        EXPECT_TRUE(widget->binding(PointerEvent::Down).bound());
        ++bound;
    }
    // The 3 here and for refused must be changed by hand when a button is added; the clicked count
    // follows its table.
    EXPECT_EQ(bound, 3);
    EXPECT_EQ(clicked, static_cast<int>(clicks.size()));
    EXPECT_EQ(refused, 3);
    // And each component names that same object as its touchable part.
    EXPECT_EQ(
        EconomyTestEngine::fieldValue(test.component<MoneyButton>(kIncome), "_moneyController"),
        kIncome + "/Controller");
    EXPECT_EQ(
        EconomyTestEngine::fieldValue(test.component<SpeedButton>(kSpeed), "_speedController"),
        kSpeed + "/Controller");
    EXPECT_EQ(EconomyTestEngine::fieldValue(test.component<UIScript>(kPanel), "_renCarController"),
              kRent + "/Controller");
}

// Compares position and size with a small tolerance, because scaling to a screen leaves rounding
// differences in floats.
void expectSameRect(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.min.x, b.min.x, 1e-3);
    EXPECT_NEAR(a.min.y, b.min.y, 1e-3);
    EXPECT_NEAR(a.size.x, b.size.x, 1e-3);
    EXPECT_NEAR(a.size.y, b.size.y, 1e-3);
}

// The comparisons are strict, so blocks that only share an edge do not overlap: one ending at x 10
// and another starting at 10 give 10 < 10, false.
bool overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

TEST_F(SampleSceneHudTest, HoldsOnAPortraitPhoneAndOnLandscapeWindows) {
    const Vec2 screens[] = {{540, 960}, {1080, 2340}, {960, 540}, {1280, 720}, {2400, 1080}};
    // These eight must stay clear of each other, 28 pairs in all. Do not list a block together
    // with its own parent or child, which would count as an overlap.
    const std::string blocks[] = {
        kPanel + "/MoneyBox",   kPanel + "/DiamondBox", kIncome,           kSpeed, kRent,
        "HUD/Fleet/Bulldozers", "HUD/Fleet/Trucks",     "HUD/SettingsGear"};
    // Without this money the income and speed Controllers would stay hidden, and the pointer check
    // below expects to find them.
    test.setField(test.component<UIScript>(kPanel), "score", 100000);
    test.frame();  // every touchable part shows
    for (Vec2 screen : screens) {
        SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
        // No frame runs inside this loop, so the layout has to be right from the new size alone.
        test.ui.setScreenSize(screen);
        const Rect whole{{0, 0}, screen};
        test.ui.forEachElement(test.engine().scene(), [&](const UiElement& element) {
            const Rect& r = element.rect;
            EXPECT_TRUE(whole.contains(r.min) && whole.contains(r.max()))
                << Scene::pathOf(*element.object) << " leaves the screen";
        });
        // Starting j after i takes each pair once and keeps a block from being compared with
        // itself.
        for (std::size_t i = 0; i < std::size(blocks); ++i)
            for (std::size_t j = i + 1; j < std::size(blocks); ++j)
                EXPECT_FALSE(overlap(rectOf(blocks[i]), rectOf(blocks[j])))
                    << blocks[i] << " overlaps " << blocks[j];
        for (const std::string& button : {kIncome, kSpeed, kRent}) {
            // The whole button is its touchable part.
            SCOPED_TRACE(button);
            expectSameRect(rectOf(button + "/Controller"), rectOf(button));
            EXPECT_EQ(test.ui.pointerAt(rectOf(button).center()),
                      &test.component<UiWidget>(button + "/Controller"));
        }
        // The first-run guides fit on the screen too.
        for (const char* guide : {"HUD/RentCarGuide", "HUD/AccelerateGuide"}) {
            test.find(guide).setActive(true);
            test.ui.forEachElement(test.engine().scene(), [&](const UiElement& element) {
                const Rect& r = element.rect;
                EXPECT_TRUE(whole.contains(r.min) && whole.contains(r.max()))
                    << Scene::pathOf(*element.object) << " leaves the screen";
            });
            // Each guide is put away before the next check, so the two are measured one at a time
            // and neither is left showing for the next screen size.
            test.find(guide).setActive(false);
        }
        // The settings card and its question fit on the screen too.
        auto& settings = test.component<SettingsButton>("HUD/SettingsGear");
        // The handler is called directly, which opens the panel at this size without running
        // frames for a tap.
        settings.OnSettingsPressed();
        test.find("HUD/SettingsPanel/ConfirmReset").setActive(true);
        for (const char* card :
             {"HUD/SettingsPanel/Card", "HUD/SettingsPanel/ConfirmReset/Dialog"}) {
            const Rect r = rectOf(card);
            EXPECT_TRUE(whole.contains(r.min) && whole.contains(r.max())) << card;
        }
        // The question and the panel are closed again because the panel covers the screen with a
        // widget, which would take the pointer from the buttons in the next pass.
        test.find("HUD/SettingsPanel/ConfirmReset").setActive(false);
        settings.OnXbuttonPressed();
    }
}

}  // namespace
}  // namespace regolith
