// Turns pointer events from the window (presses, moves, releases, wheel) into the frame's
// touches: a touch is Began in one frame only, Moved or Stationary while held, Ended once; the
// delta is the move since the last frame. The desktop gets a second finger for zooming: the
// wheel makes a short pinch around the cursor, and a drag begun with ctrl held moves a second
// finger mirrored around the press point. Those added fingers only zoom: they start Stationary,
// never Began, so that no widget under them is pressed (a wheel notch over a button is no click)
// and no touch boost is raised by them.
#pragma once

#include <vector>

#include "platform/touch.h"

namespace regolith {

class TouchTracker {
  public:
    static constexpr int kMirrorFinger = 8;  // the ctrl-drag partner of the mouse
    static constexpr int kPinchFingers[2] = {9, 10};

    void pointerDown(int finger, Vec2 position, bool mirrored = false);
    void pointerMove(int finger, Vec2 position);
    void pointerUp(int finger, Vec2 position);
    // The system took the finger away (a call, a gesture of its own): it ends Canceled.
    void pointerCancel(int finger);
    void cancelAll();  // focus lost: every finger is cancelled
    // One wheel notch: positive spreads two fingers apart around `at` (zoom in), negative
    // pinches them together, over a few frames.
    void wheel(float notches, Vec2 at);

    // The frame's touches, in finger order; advances every finger to the next frame.
    void frame(std::vector<Touch>& out);
    bool anyDown() const { return !fingers_.empty(); }

  private:
    struct Finger {
        int id = 0;
        Vec2 position{0, 0};
        Vec2 reported{0, 0};
        bool reportedBegin = false;
        bool released = false;
        bool cancelled = false;
        bool mirrored = false;
        bool added = false;  // the mirror or a pinch finger: no real press behind it
        Vec2 pivot{0, 0};
    };
    Finger* find(int id);
    void press(int id, Vec2 position, bool added = false);
    void move(int id, Vec2 position);
    void release(int id, bool cancelled);

    std::vector<Finger> fingers_;
    int pinchFramesLeft_ = 0;
    float pinchStep_ = 0;
};

}  // namespace regolith
