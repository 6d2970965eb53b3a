// HUD numbers are re-formatted only when they change, yet always read as the number-text rule
// gives them: a new number, a label whose text someone else wrote, and a label set in the ref in
// place of the first one all show the right text on the next frame.
#include "economy/shown_number.h"

#include <gtest/gtest.h>

#include "economy_test_engine.h"
#include "platform/ui_label.h"

namespace regolith {
namespace {

TEST(ShownNumberTest, TheLabelAlwaysShowsTheCurrentNumber) {
    EconomyTestEngine test;
    test.start();
    test.frame();
    UiLabel& money = test.component<UiLabel>("Panel/Money");
    EXPECT_EQ(money.text(), " 0");

    DisbaledDigBricks::OnBrickDisabled.raise();
    test.frame();
    EXPECT_EQ(money.text(), " 6");

    money.setText("written elsewhere");
    test.frame();
    EXPECT_EQ(money.text(), " 6");
}

TEST(ShownNumberTest, ALabelSwappedInTheRefIsWrittenToo) {
    EconomyTestEngine test;
    test.start();
    test.frame();
    UiLabel& first = test.component<UiLabel>("Panel/Money");
    UiLabel& second = test.component<UiLabel>("Panel/Diamonds");
    Ref<UiLabel> label(&first);
    ShownNumber shown;
    shown.write(label, " ", 1234567.8f);
    EXPECT_EQ(first.text(), " 1234568");
    label = Ref<UiLabel>(&second);
    shown.write(label, " ", 1234567.8f);
    EXPECT_EQ(second.text(), " 1234568");
}

}  // namespace
}  // namespace regolith
