/*
 * Keeps one Finger record per touch and turns each into one Touch per frame() call. The pointer
 * calls only edit these records; frame() reports them, compares positions with those last reported
 * and drops the finished ones. Call it once per frame, after that frame's events. The wheel and
 * the mirrored drag feed the same list through press() and release(), so their fingers end like
 * real ones.
 */
#include "app/touch_tracker.h"

#include <algorithm>
#include <cmath>

namespace regolith {

namespace {
constexpr int kPinchFrames = 6;
constexpr float kPinchHalfSpan = 60;        // pixels from the cursor to each pinch finger
constexpr float kPinchPixelsPerNotch = 48;  // how far the fingers travel for one notch
}  // namespace

// Skips released fingers, which stay in the list until frame() reports their end, so an id can be
// pressed again in the meantime.
TouchTracker::Finger* TouchTracker::find(int id) {
    for (Finger& finger : fingers_)
        if (finger.id == id && !finger.released) return &finger;
    return nullptr;
}

void TouchTracker::press(int id, Vec2 position, bool added) {
    // A second press of an id that is still down is ignored and leaves the finger where it was.
    if (find(id)) return;
    Finger finger;
    finger.id = id;
    finger.added = added;
    finger.position = position;
    finger.reported = position;
    fingers_.push_back(finger);
}

void TouchTracker::move(int id, Vec2 position) {
    if (Finger* finger = find(id)) finger->position = position;
}

void TouchTracker::release(int id, bool cancelled) {
    if (Finger* finger = find(id)) {
        finger->released = true;
        finger->cancelled = cancelled;
    }
}

void TouchTracker::pointerDown(int finger, Vec2 position, bool mirrored) {
    press(finger, position);
    if (mirrored) {
        if (Finger* held = find(finger)) {
            held->mirrored = true;
            held->pivot = position;
        }
        // This push can move the vector's storage and leave held dangling, so held is filled in
        // first.
        press(kMirrorFinger, position, true);
    }
}

void TouchTracker::pointerMove(int finger, Vec2 position) {
    Finger* held = find(finger);
    if (!held) return;
    held->position = position;
    // A reflection through the press point: pressed at (100, 100) and dragged to (130, 90), the
    // partner goes to (70, 110).
    if (held->mirrored) move(kMirrorFinger, held->pivot * 2.0f - position);
}

void TouchTracker::pointerUp(int finger, Vec2 position) {
    Finger* held = find(finger);
    if (!held) return;
    // The last stretch counts too: frame() reports it as the delta of the ending touch.
    held->position = position;
    if (held->mirrored) release(kMirrorFinger, false);
    release(finger, false);
}

void TouchTracker::pointerCancel(int finger) {
    Finger* held = find(finger);
    if (!held) return;
    if (held->mirrored) release(kMirrorFinger, true);
    release(finger, true);
}

void TouchTracker::cancelAll() {
    for (Finger& finger : fingers_)
        if (!finger.released) {
            finger.released = true;
            finger.cancelled = true;
        }
    pinchFramesLeft_ = 0;
}

void TouchTracker::wheel(float notches, Vec2 at) {
    if (notches == 0) return;
    // While a pinch is running, a further notch reuses its fingers and starts the count again with
    // the new step.
    if (pinchFramesLeft_ == 0) {
        press(kPinchFingers[0], at - Vec2(kPinchHalfSpan, 0), true);
        press(kPinchFingers[1], at + Vec2(kPinchHalfSpan, 0), true);
    }
    pinchFramesLeft_ = kPinchFrames;
    // One notch gives 48 / 6 = 8 pixels a frame, 4 for each finger, so the span grows from 120 to
    // 168 in six frames.
    pinchStep_ = notches * kPinchPixelsPerNotch / static_cast<float>(kPinchFrames);
}

void TouchTracker::frame(std::vector<Touch>& out) {
    out.clear();
    if (pinchFramesLeft_ > 0) {
        // The first pinch frame only puts the fingers down; they move in the frames after.
        Finger* left = find(kPinchFingers[0]);
        Finger* right = find(kPinchFingers[1]);
        if (left && right && left->reportedBegin) {
            left->position.x -= pinchStep_ / 2;
            right->position.x += pinchStep_ / 2;
            // The release falls in the same call as the last move, so that step goes out with the
            // Ended touch.
            if (--pinchFramesLeft_ == 0) {
                release(kPinchFingers[0], false);
                release(kPinchFingers[1], false);
            }
        }
    }
    std::sort(fingers_.begin(), fingers_.end(),
              [](const Finger& a, const Finger& b) { return a.id < b.id; });
    for (Finger& finger : fingers_) {
        Touch touch;
        touch.fingerId = finger.id;
        touch.position = finger.position;
        if (!finger.reportedBegin) {
            // A press and release within one frame still shows as Began, then Ended next frame.
            touch.phase = finger.added ? TouchPhase::Stationary : TouchPhase::Began;
            finger.reportedBegin = true;
            finger.reported = finger.position;
        } else if (finger.released) {
            touch.phase = finger.cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
            touch.deltaPosition = finger.position - finger.reported;
            finger.id = -1;  // gone after this frame
        } else {
            touch.deltaPosition = finger.position - finger.reported;
            touch.phase =
                touch.deltaPosition == Vec2(0, 0) ? TouchPhase::Stationary : TouchPhase::Moved;
            finger.reported = finger.position;
        }
        out.push_back(touch);
    }
    std::erase_if(fingers_, [](const Finger& finger) { return finger.id < 0; });
}

}  // namespace regolith
