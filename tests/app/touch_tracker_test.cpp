// Window pointer events to per-frame touches: phases, deltas and the desktop's second finger.
#include "app/touch_tracker.h"

#include <gtest/gtest.h>

using namespace regolith;

namespace {

// Feeds pointer and wheel events to a TouchTracker and checks the touches it hands out frame by
// frame. Asking for a frame also moves the tracker on: events since the last request are folded
// into this one, and the next request starts from there. The number and order of calls to this
// helper are therefore part of what the tests check.
std::vector<Touch> frame(TouchTracker& tracker) {
    std::vector<Touch> touches;
    tracker.frame(touches);
    return touches;
}

TEST(TouchTrackerTest, PressMoveHoldReleaseGiveEachPhaseWithDeltas) {
    TouchTracker tracker;
    tracker.pointerDown(0, {100, 200});
    auto began = frame(tracker);
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0].phase, TouchPhase::Began);
    EXPECT_EQ(began[0].deltaPosition, Vec2(0, 0));

    tracker.pointerMove(0, {110, 195});
    tracker.pointerMove(0, {130, 190});
    auto moved = frame(tracker);
    EXPECT_EQ(moved[0].phase, TouchPhase::Moved);
    // Two moves in one frame add up to one delta from the last reported position: (130, 190) -
    // (100, 200).
    EXPECT_EQ(moved[0].deltaPosition, Vec2(30, -10));

    EXPECT_EQ(frame(tracker)[0].phase, TouchPhase::Stationary);

    tracker.pointerUp(0, {135, 190});
    auto ended = frame(tracker);
    EXPECT_EQ(ended[0].phase, TouchPhase::Ended);
    EXPECT_EQ(ended[0].deltaPosition, Vec2(5, 0));
    EXPECT_TRUE(frame(tracker).empty());
}

// Both events arrive before the first frame is taken, so the release has to wait for the second.
TEST(TouchTrackerTest, AClickWithinOneFrameStillBeginsThenEnds) {
    TouchTracker tracker;
    tracker.pointerDown(0, {10, 10});
    tracker.pointerUp(0, {10, 10});
    EXPECT_EQ(frame(tracker)[0].phase, TouchPhase::Began);
    EXPECT_EQ(frame(tracker)[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(frame(tracker).empty());
}

TEST(TouchTrackerTest, FocusLossCancelsEveryFinger) {
    TouchTracker tracker;
    tracker.pointerDown(0, {10, 10});
    tracker.pointerDown(1, {50, 50});
    // Takes the frame in which both fingers begin, so that the cancel meets fingers already down.
    frame(tracker);
    tracker.cancelAll();
    auto cancelled = frame(tracker);
    ASSERT_EQ(cancelled.size(), 2u);
    EXPECT_EQ(cancelled[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(cancelled[1].phase, TouchPhase::Canceled);
}

TEST(TouchTrackerTest, CtrlDragMovesASecondFingerMirroredAroundThePress) {
    TouchTracker tracker;
    tracker.pointerDown(0, {200, 200}, true);
    auto began = frame(tracker);
    ASSERT_EQ(began.size(), 2u);
    EXPECT_EQ(began[0].phase, TouchPhase::Began);
    EXPECT_EQ(began[1].phase, TouchPhase::Stationary);  // no second press on what lies under it
    tracker.pointerMove(0, {230, 190});
    auto moved = frame(tracker);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[1].fingerId, TouchTracker::kMirrorFinger);
    // The mirror of (230, 190) around the press at (200, 200): 2 * 200 - 230 = 170 and 2 * 200 -
    // 190 = 210.
    EXPECT_EQ(moved[1].position, Vec2(170, 210));
    EXPECT_EQ(moved[1].deltaPosition, Vec2(-30, 10));
    tracker.pointerUp(0, {230, 190});
    auto ended = frame(tracker);
    EXPECT_EQ(ended[0].phase, TouchPhase::Ended);
    EXPECT_EQ(ended[1].phase, TouchPhase::Ended);
}

TEST(TouchTrackerTest, WheelMakesAShortPinchThatSpreadsTheFingers) {
    TouchTracker tracker;
    tracker.wheel(1, {270, 480});
    auto began = frame(tracker);
    ASSERT_EQ(began.size(), 2u);
    // Fingers that only zoom: nothing under them is pressed, no boost is raised.
    EXPECT_EQ(began[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(began[1].phase, TouchPhase::Stationary);
    float startSpan = began[1].position.x - began[0].position.x;
    float span = startSpan;
    int frames = 0;
    // One wheel event plays out over several frames and then lifts both fingers by itself. The cap
    // on the count turns a pinch that never ends into a failure instead of a hang.
    for (auto touches = frame(tracker); !touches.empty(); touches = frame(tracker)) {
        ASSERT_EQ(touches.size(), 2u);
        span = touches[1].position.x - touches[0].position.x;
        ++frames;
        ASSERT_LT(frames, 20);
    }
    EXPECT_GT(span, startSpan);
}

}  // namespace
