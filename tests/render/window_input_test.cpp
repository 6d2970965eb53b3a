// The window's coordinate conversions and finger numbering (the SDL event loop itself is
// exercised by hand under Xvfb).
#include "render/window_input.h"
#include "render/finger_slots.h"

#include <gtest/gtest.h>

namespace regolith::render {
namespace {

// Window points count y down from the top and pixels count it up from the bottom, so y 900 in a
// window 960 high becomes 60, and 120 once the drawable is twice as large.
TEST(WindowToPixels, FlipsToBottomLeftAndScalesForHighDpi) {
    EXPECT_EQ(windowToPixels({0, 0}, {540, 960}, {540, 960}), Vec2(0, 960));
    EXPECT_EQ(windowToPixels({100, 900}, {540, 960}, {540, 960}), Vec2(100, 60));
    EXPECT_EQ(windowToPixels({100, 900}, {540, 960}, {1080, 1920}), Vec2(200, 120));
    // With empty sizes the scale acts as 1, and the flip gives 0 - 10 = -10.
    EXPECT_EQ(windowToPixels({10, 10}, {0, 0}, {0, 0}), Vec2(10, -10)) << "no division by zero";
    EXPECT_EQ(normalizedToPixels({0.25f, 0.25f}, {1080, 1920}), Vec2(270, 1440));
}

TEST(FingerSlots, NumbersFingersFromOneAndReusesTheLowestFreeId) {
    FingerSlots fingers;
    EXPECT_EQ(fingers.press(9001), 1);
    EXPECT_EQ(fingers.press(-7), 2);
    EXPECT_EQ(fingers.press(9001), 1) << "a finger already down keeps its id";
    EXPECT_EQ(fingers.find(-7), 2);
    EXPECT_EQ(fingers.release(9001), 1);
    EXPECT_EQ(fingers.find(9001), 0);
    EXPECT_EQ(fingers.release(9001), 0) << "released twice";
    EXPECT_EQ(fingers.press(55), 1) << "the lowest free id";
    // Id 1 is held by 55 and id 2 still by -7, so the next finger gets 3.
    EXPECT_EQ(fingers.press(56), 3);
    EXPECT_EQ(fingers.releaseAll(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(fingers.find(-7), 0);
    // A finger has no lasting claim to an id: -7 had 2 before.
    EXPECT_EQ(fingers.press(-7), 1);
}

}  // namespace
}  // namespace regolith::render
