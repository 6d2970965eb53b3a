// The page's events for the game: touches (every finger, began, moved, ended, cancelled), the
// mouse as finger 0 and its wheel as a short pinch, in the canvas's pixels from the bottom-left
// corner, y up; the page hidden or shown (another app, another tab, the screen off) and resized.
// Browser events arrive between frames; the touches wait in the tracker for the next frame.
#pragma once

#include <functional>

#include "app/touch_tracker.h"
#include "render/finger_slots.h"
#include "web/canvas_context.h"

namespace regolith::web {

class BrowserInput {
  public:
    struct Handlers {
        std::function<void(bool hidden)> visibility;
        std::function<void()> resized;
    };
    // Listens until destroyed.
    BrowserInput(CanvasContext& canvas, TouchTracker& touches, Handlers handlers);
    ~BrowserInput();
    BrowserInput(const BrowserInput&) = delete;
    BrowserInput& operator=(const BrowserInput&) = delete;

    // Page (CSS) coordinates to the canvas's pixels, y up.
    Vec2 toPixels(double pageX, double pageY) const;

    // The html5 callbacks' entry points.
    void touch(int eventType, int changed, const long* ids, const double* pageXY);
    void mouse(int eventType, int button, double pageX, double pageY);
    void wheel(double deltaY, double pageX, double pageY);
    void visibility(bool hidden);
    void resized();

  private:
    CanvasContext& canvas_;
    TouchTracker& touches_;
    Handlers handlers_;
    render::FingerSlots fingers_;
    bool mouseDown_ = false;
};

}  // namespace regolith::web
