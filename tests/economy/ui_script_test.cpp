// The score panel: a first start, money from dug bricks, rentals and their prices, what the rent
// event sees, the end of its subscriptions at quit, and bricks dug with no panel to count them.
#include "economy/ui_script.h"

#include <gtest/gtest.h>

#include "economy/money_button.h"
#include "economy/speed_button.h"
#include "economy_test_engine.h"
#include "platform/ui_label.h"
#include "platform/ui_widget.h"

namespace regolith {
namespace {

std::string text(EconomyTestEngine& test, std::string_view path) {
    return test.component<UiLabel>(path).text();
}

// Sends a whole press with no frame in between, so a check straight after it sees only what the
// pointer handlers did, not the per-frame update.
void press(EconomyTestEngine& test, std::string_view controller) {
    test.component<UiWidget>(controller).dispatch(PointerEvent::Down);
    test.component<UiWidget>(controller).dispatch(PointerEvent::Up);
}

// Raises the shared event directly, once per brick, so it needs no brick objects and also works
// before any scene exists.
void digBricks(int count) {
    for (int i = 0; i < count; ++i) DisbaledDigBricks::OnBrickDisabled.raise();
}

TEST(UIScriptTest, FirstStartShowsTheDefaultsOfAllThreeButtons) {
    EconomyTestEngine test;
    test.start();
    test.frame();
    auto& panel = test.component<UIScript>("Panel");
    EXPECT_EQ(panel.Score(), 0);
    EXPECT_EQ(panel.LeveleScore(), 1);
    EXPECT_EQ(EconomyTestEngine::field(panel, "incrementScoreWithMoneyButton"), 6);
    EXPECT_EQ(text(test, "Panel/Money"), " 0");
    EXPECT_EQ(text(test, "Panel/Diamonds"), " 0");
    EXPECT_EQ(text(test, "Panel/Rent/Level"), " Lvl 1");
    for (const char* look : {"NotPressed", "Pressed", "Disabled"})
        EXPECT_EQ(text(test, std::string("Panel/Rent/") + look + "/Price"), " 0") << look;
    // The first rental is free, so it is affordable with no money at all.
    EXPECT_TRUE(test.shown("Panel/Rent/Controller"));
    EXPECT_TRUE(test.shown("Panel/Rent/NotPressed"));
    EXPECT_FALSE(test.shown("Panel/Rent/Disabled"));

    for (const char* button : {"Income", "Speed"}) {
        SCOPED_TRACE(button);
        std::string path(button);
        EXPECT_EQ(text(test, path + "/Level"), " Lvl 1");
        for (const char* look : {"NotPressed", "Pressed", "Disabled"})
            EXPECT_EQ(text(test, path + "/" + look + "/Price"), " 500") << look;
        EXPECT_FALSE(test.shown(path + "/Controller"));
        EXPECT_TRUE(test.shown(path + "/Disabled"));
    }
    EXPECT_EQ(EconomyTestEngine::field(test.component<MoneyButton>("Income"), "popUpScore"), 6);
    EXPECT_EQ(test.speeds().dig, 5);
    EXPECT_EQ(test.speeds().carry, 7);
}

TEST(UIScriptTest, EachDugBrickEarnsTheIncomePerBrick) {
    EconomyTestEngine test;
    test.start();
    digBricks(6);
    // Six bricks at the default 6 each make 36. The score is right as soon as the events are
    // raised; the label is read only after a frame has rewritten it.
    EXPECT_EQ(test.component<UIScript>("Panel").Score(), 36);
    test.frame();
    EXPECT_EQ(text(test, "Panel/Money"), " 36");
}

// A float holds whole units only up to 16,777,216: from 1e8 every +7 would become +8, and from 1e9
// the money would stop moving. The stored entry stays a float that today's builds read.
TEST(UIScriptTest, LargeMoneyKeepsEveryWholeUnit) {
    struct Case {
        float stored;
        int bricks;
        const char* shown;
    };
    for (const Case c : {Case{1e8f, 1, " 1E+08"}, Case{1e8f, 3, " 1E+08"}, Case{1e9f, 1, " 1E+09"},
                         Case{16777216, 1, " 1.677722E+07"}}) {
        SCOPED_TRACE(c.stored);
        EconomyTestEngine test;
        test.start({{"score", c.stored}, {"popup", 7}});
        auto& panel = test.component<UIScript>("Panel");
        digBricks(c.bricks);
        EXPECT_EQ(panel.Score() - static_cast<double>(c.stored), 7.0 * c.bricks);
        test.frame();
        EXPECT_EQ(text(test, "Panel/Money"), c.shown);
        test.engine().pause(true);
        EXPECT_EQ(test.settings().getFloat("score"), static_cast<float>(panel.Score()));
    }
}

TEST(UIScriptTest, ThreeRentalsPayZeroThenFiveHundredThenTwoThousand) {
    EconomyTestEngine test;
    test.start({{"score", 10000}});
    auto& panel = test.component<UIScript>("Panel");
    EconomyEventRecorder probe(panel);
    for (int rental = 0; rental < 3; ++rental) {
        test.frame();
        press(test, "Panel/Rent/Controller");
    }
    // Each subscriber finds the money already paid and the level and price not yet raised.
    EXPECT_EQ(probe.heard, (std::vector<std::string>{
                               "rented at price 0 | money 10000 level 1",
                               "rented at price 500 | money 9500 level 2",
                               "rented at price 2000 | money 7500 level 3",
                           }));
    // The payments are 0, 500 and 2000, so 10000 falls to 7500. The price rises by 500, then 1500,
    // then 2500, each rise 1000 larger than the last, which takes it from 0 to 4500. The 3500 in
    // adRentCarScore is again 1000 above the last rise.
    EXPECT_EQ(panel.Score(), 7500);
    EXPECT_EQ(panel.LeveleScore(), 4);
    EXPECT_EQ(EconomyTestEngine::field(panel, "rentCarScore"), 4500);
    EXPECT_EQ(EconomyTestEngine::field(panel, "adRentCarScore"), 3500);
    EXPECT_EQ(text(test, "Panel/Rent/Level"), " Lvl 4");
    EXPECT_EQ(text(test, "Panel/Rent/NotPressed/Price"), " 4500");
    EXPECT_FALSE(test.shown("Panel/Guide"));
    EXPECT_FALSE(test.shown("Panel/GuideBackground"));
}

TEST(UIScriptTest, AfterARestartTheStoredPriceGoesOnButTheStepStartsAgainAt500) {
    EconomyTestEngine test;
    // The first rental pays the stored 4500 and raises the price by 500 to 5000; the second pays
    // 5000 and raises it by 1500 to 6500. The level goes on from the stored 4 to 6.
    test.start({{"score", 20000}, {"rentCar", 4500}, {"rentLevel", 4}});
    auto& panel = test.component<UIScript>("Panel");
    press(test, "Panel/Rent/Controller");
    EXPECT_EQ(EconomyTestEngine::field(panel, "rentCarScore"), 5000);
    test.frame();
    press(test, "Panel/Rent/Controller");
    EXPECT_EQ(EconomyTestEngine::field(panel, "rentCarScore"), 6500);
    EXPECT_EQ(panel.Score(), 20000 - 4500 - 5000);
    EXPECT_EQ(panel.LeveleScore(), 6);
}

TEST(UIScriptTest, ARentalThatLeavesTooLittleMoneyShowsTheButtonDisabledAtOnce) {
    EconomyTestEngine test;
    // 500 is the one amount on which the two affordability tests disagree once the next price is
    // 500: with 499 both would disable the button, with 501 both would enable it.
    test.start({{"score", 500}});
    press(test, "Panel/Rent/Controller");  // free; the next one costs 500, not below 500
    EXPECT_FALSE(test.shown("Panel/Rent/Controller"));
    EXPECT_TRUE(test.shown("Panel/Rent/Disabled"));
    test.frame();  // the per-frame test is "at most the money"
    EXPECT_TRUE(test.shown("Panel/Rent/Controller"));
    EXPECT_FALSE(test.shown("Panel/Rent/Disabled"));
}

TEST(UIScriptTest, QuitEndsThePanelsSubscriptions) {
    EconomyTestEngine test;
    test.start();
    auto& panel = test.component<UIScript>("Panel");
    // The events are static and outlive the engine, so a count of exactly 1 also shows that no
    // earlier test left a subscriber behind.
    EXPECT_EQ(DisbaledDigBricks::OnBrickDisabled.subscriberCount(), 1);
    EXPECT_EQ(MoneyButton::OnMoneyButtonPressedInCrementScore.subscriberCount(), 1);
    test.engine().quit();
    EXPECT_EQ(DisbaledDigBricks::OnBrickDisabled.subscriberCount(), 0);
    EXPECT_EQ(MoneyButton::OnMoneyButtonPressedInCrementScore.subscriberCount(), 0);
    EXPECT_EQ(MoneyButton::OnMoneyButtonPressedDecrementScore.subscriberCount(), 0);
    EXPECT_EQ(SpeedButton::OnSpeedButtonPressedDecrementScore.subscriberCount(), 0);
    // The engine is still alive here, so the panel can be read after the quit. A subscription left
    // over would have made the score 6.
    digBricks(1);
    EXPECT_EQ(panel.Score(), 0);
}

TEST(UIScriptTest, ABrickDugWithNoPanelChangesNothingAndRaisesNoError) {
    digBricks(1);  // no scene, no subscriber

    EconomyTestEngine test;
    // 5000 would easily pay for either button at 500, so the disabled looks below can only come
    // from the missing panel, not from a lack of money.
    test.start({{"score", 5000}});
    test.frame();
    test.engine().destroy(test.find("Panel"));
    test.frame();
    digBricks(3);
    // Without their panel the buttons cannot know the money: they show unaffordable and sell
    // nothing, even through a scripted call.
    test.component<MoneyButton>("Income").MoneyButtonPointerDown();
    // The call above goes straight to the button's method, past its hidden controller. After this
    // frame the level must still read 1, which shows that nothing was sold.
    test.frame();
    EXPECT_TRUE(test.shown("Income/Disabled"));
    EXPECT_FALSE(test.shown("Speed/Controller"));
    EXPECT_EQ(test.component<UiLabel>("Income/Level").text(), " Lvl 1");
    // The message after the check is evaluated only when the check fails, that is when the log has
    // a line, so front() is not called on an empty list.
    EXPECT_TRUE(test.log().lines().empty()) << test.log().lines().front();
}

}  // namespace
}  // namespace regolith
