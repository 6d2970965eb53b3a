// The speed button: one purchase raising both shared truck speeds before it raises its events,
// and the stored speeds with their defaults.
#include "economy/speed_button.h"

#include <gtest/gtest.h>

#include "economy/ui_script.h"
#include "economy_test_engine.h"
#include "platform/ui_label.h"
#include "platform/ui_widget.h"

namespace regolith {
namespace {

// The purchase happens on pointer down: the events, speeds, price and level are all checked before
// the finger lifts.
TEST(SpeedButtonTest, OnePurchaseRaisesBothSpeedsThenPaysThenAnnouncesThem) {
    EconomyTestEngine test;
    // 600 covers the first price of 500 and leaves the 100 that both recorded lines report, so the
    // money is already paid when the speeds are announced.
    test.start({{"score", 600}});
    auto& panel = test.component<UIScript>("Panel");
    auto& button = test.component<SpeedButton>("Speed");
    EconomyEventRecorder probe(panel);
    test.frame();
    test.component<UiWidget>("Speed/Controller").dispatch(PointerEvent::Down);
    // A subscriber reading the shared speeds from its handler sees the values it receives.
    EXPECT_EQ(probe.heard, (std::vector<std::string>{
                               "speed price 500 | money 100 level 1",
                               "speeds 5.05 7.05 read 5.05 7.05 | money 100 level 1",
                           }));
    // Each speed gains 0.05 on its default, 5 to 5.05 and 7 to 7.05. The sums carry float
    // rounding, hence the tolerant comparison.
    EXPECT_FLOAT_EQ(test.speeds().dig, 5.05f);
    EXPECT_FLOAT_EQ(test.speeds().carry, 7.05f);
    EXPECT_EQ(EconomyTestEngine::field(button, "speedScore"), 1000);
    EXPECT_EQ(EconomyTestEngine::field(button, "adSpeedScore"), 1500);
    EXPECT_EQ(test.component<UiLabel>("Speed/Level").text(), " Lvl 2");
    test.component<UiWidget>("Speed/Controller").dispatch(PointerEvent::Up);
    EXPECT_EQ(test.component<UiLabel>("Speed/NotPressed/Price").text(), " 1000");
}

TEST(SpeedButtonTest, StoredSpeedsAndPriceWithTheirDefaults) {
    struct Case {
        float speed, carrySpeed, speedScore;
        // Expected after the start; `general` is compared with the shared dig speed.
        float general, carry, price;
    };
    // Each entry falls back on its own: a stored 0 speed gives 5 or 7 while the other keeps its
    // stored value, and a price of 499 is lifted to 500.
    const Case cases[] = {
        {0, 0, 0, 5, 7, 500},
        {6, 0, 0, 6, 7, 500},
        {0, 9.5f, 499, 5, 9.5f, 500},
        {5.1f, 7.1f, 2500, 5.1f, 7.1f, 2500},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << "stored " << each.speed << " " << each.carrySpeed
                                          << " " << each.speedScore);
        EconomyTestEngine test;
        test.start({{"speed", each.speed},
                    {"carrySpeed", each.carrySpeed},
                    {"speedScore", each.speedScore}});
        // No frame runs first, so the values must be in place once start returns. They are loaded
        // without arithmetic, so exact equality holds.
        EXPECT_EQ(test.speeds().dig, each.general);
        EXPECT_EQ(test.speeds().carry, each.carry);
        EXPECT_EQ(EconomyTestEngine::field(test.component<SpeedButton>("Speed"), "speedScore"),
                  each.price);
    }
}

}  // namespace
}  // namespace regolith
