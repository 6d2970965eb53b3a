// Events SDL synthesises (mouse from touch, touch from mouse) are skipped, so that one
// physical contact is one pointer.
#include "render/window_input.h"

#include <SDL.h>

#include <optional>

namespace regolith::render {

namespace {

// Only key-down events come here from poll(), so a key's release never yields an event. An empty
// result means the key is not one of those below, and poll() then pushes nothing.
std::optional<InputEvent> keyEvent(const SDL_KeyboardEvent& key) {
    // A held key makes SDL send further key-downs with repeat set. Dropping them gives one event
    // per press, however long F3 is held.
    if (key.repeat != 0) return std::nullopt;
    InputEvent event{InputKind::Key};
    switch (key.keysym.sym) {
        case SDLK_F3:
            event.key = InputKey::F3;
            break;
        case SDLK_F12:
            event.key = InputKey::F12;
            break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back button
            event.key = InputKey::Escape;
            break;
        default:
            return std::nullopt;
    }
    return event;
}

std::optional<InputKind> windowEventKind(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return InputKind::FocusLost;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return InputKind::FocusGained;
        case SDL_WINDOWEVENT_MINIMIZED:
            return InputKind::Minimized;
        case SDL_WINDOWEVENT_RESTORED:
            return InputKind::Restored;
        // SDL sends SIZE_CHANGED for any change of size and adds RESIZED when the change came from
        // outside the program. Taking only the first gives one Resized per change.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return InputKind::Resized;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Each axis is scaled by drawable over window size, then y is flipped by taking it from the
// drawable height. With a 540x960 window and a 1080x1920 drawable, (100, 200) becomes (200, 1920 -
// 400) = (200, 1520).
Vec2 windowToPixels(Vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // An axis whose window size is zero keeps a scale of 1, which avoids a division by zero.
    const float scaleX = windowSize.x > 0 ? static_cast<float>(drawableSize.x) / windowSize.x : 1;
    const float scaleY = windowSize.y > 0 ? static_cast<float>(drawableSize.y) / windowSize.y : 1;
    return {windowPoint.x * scaleX, static_cast<float>(drawableSize.y) - windowPoint.y * scaleY};
}

// On a 1080x1920 drawable, (0.25, 0.25) becomes (270, 1440).
Vec2 normalizedToPixels(Vec2 normalized, glm::ivec2 drawableSize) {
    return {normalized.x * static_cast<float>(drawableSize.x),
            (1.0f - normalized.y) * static_cast<float>(drawableSize.y)};
}

// The mouse ends at its last recorded position, but the fingers end with an empty position, so
// receivers cannot use the place of such a finger's PointerUp.
void WindowInput::releaseAll(std::vector<InputEvent>& out) {
    if (mouseDown_) out.push_back({InputKind::PointerUp, 0, mousePosition_});
    mouseDown_ = false;
    for (int finger : fingers_.releaseAll()) out.push_back({InputKind::PointerUp, finger, {}});
}

void WindowInput::mouseButton(bool down, Vec2 position, std::vector<InputEvent>& out) {
    // Only a change of state passes, so downs and ups alternate. This also swallows the real
    // button-up that arrives after releaseAll() has already ended the press.
    if (down == mouseDown_) return;
    mouseDown_ = down;
    mousePosition_ = position;
    InputEvent event{down ? InputKind::PointerDown : InputKind::PointerUp, 0, position};
    // SDL's button event carries no modifier keys, so Ctrl is read as it stands when the event is
    // translated.
    event.ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
    out.push_back(event);
}

void WindowInput::finger(InputKind kind, std::int64_t systemId, Vec2 position,
                         std::vector<InputEvent>& out) {
    int id = 0;
    if (kind == InputKind::PointerDown)
        id = fingers_.press(systemId);
    else if (kind == InputKind::PointerMove)
        id = fingers_.find(systemId);
    else
        id = fingers_.release(systemId);
    // Id 0 is the mouse's, so a zero from fingers_ means this contact has no finger id and sends
    // nothing.
    if (id != 0) out.push_back({kind, id, position});
}

void WindowInput::poll(const WindowContext& window, std::vector<InputEvent>& out) {
    // Both sizes are read once, so all positions translated in this call share one scale, even
    // with a resize among the queued events.
    const glm::ivec2 windowSize = window.windowSize();
    const glm::ivec2 drawableSize = window.drawableSize();
    auto mousePixels = [&](int x, int y) {
        return windowToPixels({static_cast<float>(x), static_cast<float>(y)}, windowSize,
                              drawableSize);
    };
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                out.push_back({InputKind::Quit});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID) break;
                if (event.button.button != SDL_BUTTON_LEFT) break;
                mouseButton(event.type == SDL_MOUSEBUTTONDOWN,
                            mousePixels(event.button.x, event.button.y), out);
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                // Recorded on every move, so that releaseAll() can end a drag where the mouse last
                // was. Moves without the button held send no event.
                mousePosition_ = mousePixels(event.motion.x, event.motion.y);
                if (mouseDown_) out.push_back({InputKind::PointerMove, 0, mousePosition_});
                break;
            case SDL_MOUSEWHEEL: {
                if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
                InputEvent wheel{InputKind::Wheel, 0,
                                 mousePixels(event.wheel.mouseX, event.wheel.mouseY)};
                const bool flipped = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED;
                // With a flipped (natural) scroll direction SDL reports the opposite sign.
                // Negating it gives both settings the same meaning: a flipped 0.5 becomes -0.5.
                wheel.wheelDelta = flipped ? -event.wheel.preciseY : event.wheel.preciseY;
                out.push_back(wheel);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                const InputKind kind = event.type == SDL_FINGERDOWN     ? InputKind::PointerDown
                                       : event.type == SDL_FINGERMOTION ? InputKind::PointerMove
                                                                        : InputKind::PointerUp;
                finger(kind, event.tfinger.fingerId,
                       normalizedToPixels({event.tfinger.x, event.tfinger.y}, drawableSize), out);
                break;
            }
            case SDL_KEYDOWN:
                if (auto key = keyEvent(event.key)) out.push_back(*key);
                break;
            case SDL_WINDOWEVENT:
                if (auto kind = windowEventKind(event.window)) {
                    // The releases go out before FocusLost, so a receiver sees its pointers end
                    // before it hears that focus is gone.
                    if (*kind == InputKind::FocusLost) releaseAll(out);
                    out.push_back({*kind});
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace regolith::render
