/*
 * Translates browser events into pointer calls on the touch tracker. Static callbacks receive the
 * BrowserInput as their user pointer, unpack the event and call the matching public method. Those
 * methods convert page positions with toPixels() and keep track of which fingers and mouse button
 * are down. Visibility and resize events go on to the owner's handlers.
 */
#include "web/browser_input.h"

#include <emscripten/html5.h>

#include <vector>

namespace regolith::web {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr int kMouseFinger = 0;
// The wheel's pixels for one notch of a desktop mouse; a touchpad sends many small steps.
constexpr double kPixelsPerNotch = 100;

// Packs the changed touches into two arrays for touch(): one id per finger, and x and y side by
// side, so finger i has its position at 2 * i and 2 * i + 1.
EM_BOOL onTouch(int eventType, const EmscriptenTouchEvent* event, void* input) {
    std::vector<long> ids;
    std::vector<double> positions;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        // The event also lists fingers that are merely still down. Without this test, lifting one
        // finger would end all of them.
        if (!point.isChanged) continue;
        ids.push_back(point.identifier);
        positions.push_back(static_cast<double>(point.clientX));
        positions.push_back(static_cast<double>(point.clientY));
    }
    static_cast<BrowserInput*>(input)->touch(eventType, static_cast<int>(ids.size()), ids.data(),
                                             positions.data());
    return EM_TRUE;  // no scrolling, no zooming of the page, no mouse events made up from it
}

EM_BOOL onMouse(int eventType, const EmscriptenMouseEvent* event, void* input) {
    static_cast<BrowserInput*>(input)->mouse(eventType, event->button,
                                             static_cast<double>(event->clientX),
                                             static_cast<double>(event->clientY));
    // Only the press is consumed. Moves and releases are heard on the whole window, so they are
    // left to the rest of the page too.
    return eventType == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* event, void* input) {
    // Browsers report the wheel in pixels, lines or pages, and the factors bring all three to
    // pixels. Three lines become 99 pixels, about one notch, and one page becomes five notches.
    double delta = event->deltaY;
    if (event->deltaMode == DOM_DELTA_LINE) delta *= 33;
    if (event->deltaMode == DOM_DELTA_PAGE) delta *= 500;
    static_cast<BrowserInput*>(input)->wheel(delta, static_cast<double>(event->mouse.clientX),
                                             static_cast<double>(event->mouse.clientY));
    return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* input) {
    static_cast<BrowserInput*>(input)->visibility(event->hidden != 0);
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void* input) {
    static_cast<BrowserInput*>(input)->resized();
    return EM_FALSE;
}

}  // namespace

// The browser keeps the raw `this` given here, so the object must stay at its address while it
// listens; copying is deleted for the same effect.
BrowserInput::BrowserInput(CanvasContext& canvas, TouchTracker& touches, Handlers handlers)
    : canvas_(canvas), touches_(touches), handlers_(std::move(handlers)) {
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
    // Moves and the release are followed off the canvas too, as a drag that leaves the window.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, onWheel);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onResize);
}

BrowserInput::~BrowserInput() {
    // Removes every html5.h listener of the program, not only those registered above, so listeners
    // added elsewhere through that API end here as well.
    emscripten_html5_remove_all_event_listeners();
}

// With the canvas at (10, 20), 400 by 300 CSS pixels in size and 800 by 600 in pixels, the page
// point (110, 95) becomes x 200 and, after the flip, y 600 - 150 = 450.
Vec2 BrowserInput::toPixels(double pageX, double pageY) const {
    const glm::dvec2 origin = canvas_.pageOrigin();
    const glm::dvec2 size = canvas_.pageSize();
    const glm::ivec2 pixels = canvas_.drawableSize();
    const double x = (pageX - origin.x) * pixels.x / size.x;
    const double y = (pageY - origin.y) * pixels.y / size.y;
    return {static_cast<float>(x), static_cast<float>(pixels.y - y)};
}

void BrowserInput::touch(int eventType, int changed, const long* ids, const double* pageXY) {
    for (int i = 0; i < changed; ++i) {
        const Vec2 at = toPixels(pageXY[2 * i], pageXY[2 * i + 1]);
        switch (eventType) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                touches_.pointerDown(fingers_.press(ids[i]), at);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                // Zero from find() or release() is taken as no finger, so a touch whose press is
                // not on record is dropped. It must not pass through, because 0 is the mouse's
                // number in the tracker.
                if (const int finger = fingers_.find(ids[i])) touches_.pointerMove(finger, at);
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                if (const int finger = fingers_.release(ids[i])) touches_.pointerUp(finger, at);
                break;
            case EMSCRIPTEN_EVENT_TOUCHCANCEL:
                // A cancelled touch frees its slot like a lifted one but is reported as a cancel,
                // so the tracker can tell it from a finished press.
                if (const int finger = fingers_.release(ids[i])) touches_.pointerCancel(finger);
                break;
            default:
                break;
        }
    }
}

void BrowserInput::mouse(int eventType, int button, double pageX, double pageY) {
    const Vec2 at = toPixels(pageX, pageY);
    // Only button 0 counts, and mouseDown_ pairs each press with one release. Moves with no press
    // under way are ignored, as is a release whose press began outside the canvas.
    if (eventType == EMSCRIPTEN_EVENT_MOUSEDOWN && button == 0 && !mouseDown_) {
        mouseDown_ = true;
        touches_.pointerDown(kMouseFinger, at);
    } else if (eventType == EMSCRIPTEN_EVENT_MOUSEMOVE && mouseDown_) {
        touches_.pointerMove(kMouseFinger, at);
    } else if (eventType == EMSCRIPTEN_EVENT_MOUSEUP && button == 0 && mouseDown_) {
        mouseDown_ = false;
        touches_.pointerUp(kMouseFinger, at);
    }
}

// A deltaY of -100 becomes +1 notch, and the smaller steps of a touchpad become fractions of a
// notch.
void BrowserInput::wheel(double deltaY, double pageX, double pageY) {
    // Away from the player (negative deltaY) zooms in, as on the desktop.
    touches_.wheel(static_cast<float>(-deltaY / kPixelsPerNotch), toPixels(pageX, pageY));
}

void BrowserInput::visibility(bool hidden) {
    if (hidden) {
        // The end of a touch may never arrive once the page is hidden. All pointer state is
        // dropped together, before the handler runs, so nothing is still held down when the game
        // pauses or comes back.
        touches_.cancelAll();
        fingers_.releaseAll();
        mouseDown_ = false;
    }
    if (handlers_.visibility) handlers_.visibility(hidden);
}

void BrowserInput::resized() {
    if (handlers_.resized) handlers_.resized();
}

}  // namespace regolith::web
