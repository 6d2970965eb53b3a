// The income button: one purchase and the order of its three events, the price progression, the
// stored price raised to 500, and an income that goes on from the stored "popup".
#include "economy/money_button.h"

#include <gtest/gtest.h>

#include "economy/ui_script.h"
#include "economy_test_engine.h"
#include "platform/ui_label.h"
#include "platform/ui_widget.h"

namespace regolith {
namespace {

// Buys income upgrades through the button's touchable part and checks what a purchase does to the
// money, the next price and the income paid per brick. A purchase runs one frame, then sends a
// press and a release straight to the widget, so no screen position is involved. The recorder
// notes events together with the panel's money at that moment, so a single list shows both their
// order and when the price was paid. Each engine starts afresh from the stored values handed to
// it.
void buyIncome(EconomyTestEngine& test) {
    test.frame();  // the touchable part shows from the frame's own test on
    test.component<UiWidget>("Income/Controller").dispatch(PointerEvent::Down);
    test.component<UiWidget>("Income/Controller").dispatch(PointerEvent::Up);
}

TEST(MoneyButtonTest, OnePurchasePaysThePriceBeforeItAnnouncesTheNewIncome) {
    EconomyTestEngine test;
    test.start({{"score", 600}});
    auto& panel = test.component<UIScript>("Panel");
    auto& button = test.component<MoneyButton>("Income");
    EconomyEventRecorder probe(panel, &button);
    buyIncome(test);
    // The first line already shows 600 - 500 = 100, so whoever reads the money during the two
    // later events sees it after payment.
    EXPECT_EQ(probe.heard, (std::vector<std::string>{
                               "income price 500 | money 100 level 1",
                               "popup 10 | money 100 level 1",
                               "new income 10 | money 100 level 1",
                           }));
    EXPECT_EQ(panel.Score(), 100);
    // The button's score is its next price, not the money: 500 + 500 = 1000. addScore is the step
    // after that, so the following price is 1000 + 1500 = 2500.
    EXPECT_EQ(EconomyTestEngine::field(button, "score"), 1000);
    EXPECT_EQ(EconomyTestEngine::field(button, "addScore"), 1500);
    EXPECT_EQ(EconomyTestEngine::field(button, "levelScore"), 2);
    EXPECT_EQ(test.component<UiLabel>("Income/Level").text(), " Lvl 2");
    EXPECT_EQ(test.component<UiLabel>("Income/Pressed/Price").text(), " 1000");
    // One brick pays the new income: 100 + 10 = 110.
    DisbaledDigBricks::OnBrickDisabled.raise();
    EXPECT_EQ(panel.Score(), 110);
}

TEST(MoneyButtonTest, PricesRiseBy500ThenEachStepBy1000) {
    EconomyTestEngine test;
    test.start({{"score", 100000}});
    EconomyEventRecorder probe(test.component<UIScript>("Panel"));
    for (int purchase = 0; purchase < 4; ++purchase) buyIncome(test);
    // Without the button the recorder hears no popup, so a purchase leaves two lines. The steps
    // between prices are 500, 1500 and 2500, while the income gains 4 each time. The level stays 1
    // although levelScore reaches 5: it is not this button's level.
    EXPECT_EQ(probe.heard, (std::vector<std::string>{
                               "income price 500 | money 99500 level 1",
                               "new income 10 | money 99500 level 1",
                               "income price 1000 | money 98500 level 1",
                               "new income 14 | money 98500 level 1",
                               "income price 2500 | money 96000 level 1",
                               "new income 18 | money 96000 level 1",
                               "income price 5000 | money 91000 level 1",
                               "new income 22 | money 91000 level 1",
                           }));
    EXPECT_EQ(EconomyTestEngine::field(test.component<MoneyButton>("Income"), "levelScore"), 5);
}

TEST(MoneyButtonTest, AStoredPriceBelow500IsRaisedTo500) {
    // 499.5 sits just under the floor; 750 shows that a higher stored price is kept.
    const std::pair<float, float> cases[] = {{0, 500}, {120, 500}, {499.5f, 500}, {750, 750}};
    for (const auto& [stored, price] : cases) {
        EconomyTestEngine test;
        test.start({{"moneyScore", stored}});
        EXPECT_EQ(EconomyTestEngine::field(test.component<MoneyButton>("Income"), "score"), price)
            << "stored " << stored;
    }
}

TEST(MoneyButtonTest, AfterARestartTheIncomeGoesOnFromTheStoredPopup) {
    EconomyTestEngine test;
    test.start({{"score", 1000}, {"popup", 18}, {"level", 4}});
    auto& panel = test.component<UIScript>("Panel");
    // The stored popup is the panel's income before any purchase, so the next one gives 18 + 4 =
    // 22 instead of 10.
    EXPECT_EQ(EconomyTestEngine::field(panel, "incrementScoreWithMoneyButton"), 18);
    EconomyEventRecorder probe(panel, &test.component<MoneyButton>("Income"));
    buyIncome(test);
    EXPECT_EQ(probe.heard[1], "popup 22 | money 500 level 1");
    EXPECT_EQ(probe.heard[2], "new income 22 | money 500 level 1");
    EXPECT_EQ(test.component<UiLabel>("Income/Level").text(), " Lvl 5");
}

}  // namespace
}  // namespace regolith
