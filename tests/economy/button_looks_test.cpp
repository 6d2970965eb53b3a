// Affordable or disabled looks of the three buttons: the strict test (price below the money) on
// creation and pointer-up, the per-frame test (price at most the money), and purchases that reach
// a button whose price the money no longer covers.
#include <gtest/gtest.h>

#include "economy/ui_script.h"
#include "economy_test_engine.h"
#include "platform/ui_widget.h"

namespace regolith {
namespace {

enum class Look { Affordable, Disabled };

Look lookOf(EconomyTestEngine& test, const std::string& button) {
    bool controller = test.shown(button + "/Controller");
    bool disabled = test.shown(button + "/Disabled");
    EXPECT_NE(controller, disabled) << button << ": touchable part and disabled look together";
    if (controller) {
        EXPECT_TRUE(test.shown(button + "/NotPressed")) << button;
    }
    return controller ? Look::Affordable : Look::Disabled;
}

struct LookCase {
    const char* name;
    const char* button;
    const char* priceKey;
    float price, money;
    Look onCreation, afterFrame, afterPointerUp;
};

constexpr Look kYes = Look::Affordable;
constexpr Look kNo = Look::Disabled;

const LookCase kLookCases[] = {
    {"income, money equal to the price", "Income", "moneyScore", 500, 500, kNo, kYes, kNo},
    {"income, money one short", "Income", "moneyScore", 500, 499, kNo, kNo, kNo},
    {"income, money one over", "Income", "moneyScore", 500, 501, kYes, kYes, kYes},
    {"speed, money equal to the price", "Speed", "speedScore", 1000, 1000, kNo, kYes, kNo},
    {"speed, money one short", "Speed", "speedScore", 1000, 999, kNo, kNo, kNo},
    // The rent button tests "at most the money" on creation too, and its pointer-up only writes
    // the prices.
    {"rent, money equal to the price", "Panel/Rent", "rentCar", 4500, 4500, kYes, kYes, kYes},
    {"rent, money one short", "Panel/Rent", "rentCar", 4500, 4499, kNo, kNo, kNo},
};

TEST(ButtonLooksTest, StrictOnCreationAndPointerUpAtMostTheMoneyEachFrame) {
    for (const LookCase& each : kLookCases) {
        SCOPED_TRACE(each.name);
        EconomyTestEngine test;
        test.start({{"score", each.money}, {each.priceKey, each.price}});
        std::string button = each.button;
        EXPECT_EQ(lookOf(test, button), each.onCreation);
        test.frame();
        EXPECT_EQ(lookOf(test, button), each.afterFrame);
        // Pointer-up reaches the button only while its touchable part shows; call it directly.
        UiWidget& controller = test.component<UiWidget>(button + "/Controller");
        controller.binding(PointerEvent::Up).invoke();
        EXPECT_EQ(lookOf(test, button), each.afterPointerUp);
    }
}

TEST(ButtonLooksTest, APurchaseTheMoneyNoLongerCoversInTheSameFrameIsRefused) {
    EconomyTestEngine test;
    test.start({{"score", 600}});
    test.frame();
    // Both touchable parts show, each affordable alone; two fingers land in the same frame.
    auto& income = test.component<UiWidget>("Income/Controller");
    auto& speed = test.component<UiWidget>("Speed/Controller");
    income.dispatch(PointerEvent::Down);
    speed.dispatch(PointerEvent::Down);
    income.dispatch(PointerEvent::Down);
    auto& panel = test.component<UIScript>("Panel");
    EXPECT_EQ(panel.Score(), 100);
    EXPECT_EQ(test.speeds().dig, 5);
    EXPECT_EQ(EconomyTestEngine::field(test.component<SpeedButton>("Speed"), "levelScore"), 1);
    EXPECT_EQ(EconomyTestEngine::field(test.component<MoneyButton>("Income"), "levelScore"), 2);

    panel.RentACarPointerDown();  // free
    panel.RentACarPointerDown();  // 500 of the 100 left: refused
    EXPECT_EQ(panel.Score(), 100);
    EXPECT_EQ(panel.LeveleScore(), 2);
}

}  // namespace
}  // namespace regolith
