// Events SDL synthesises (mouse from touch, touch from mouse) are skipped, so that one
// physical contact is one pointer.
#include "render/window_input.h"

#include <SDL.h>

namespace regolith::render {

Vec2 windowToPixels(Vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    const float scaleX = windowSize.x > 0 ? static_cast<float>(drawableSize.x) / windowSize.x : 1;
    const float scaleY = windowSize.y > 0 ? static_cast<float>(drawableSize.y) / windowSize.y : 1;
    return {windowPoint.x * scaleX, static_cast<float>(drawableSize.y) - windowPoint.y * scaleY};
}

Vec2 normalizedToPixels(Vec2 normalized, glm::ivec2 drawableSize) {
    return {normalized.x * static_cast<float>(drawableSize.x),
            (1.0f - normalized.y) * static_cast<float>(drawableSize.y)};
}

void WindowInput::releaseAll(std::vector<InputEvent>& out) {
    if (mouseDown_) out.push_back({InputKind::PointerUp, 0, mousePosition_});
    mouseDown_ = false;
    for (int finger : fingers_.releaseAll()) out.push_back({InputKind::PointerUp, finger, {}});
}

void WindowInput::poll(const WindowContext& window, std::vector<InputEvent>& out) {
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
            case SDL_MOUSEBUTTONUP: {
                const SDL_MouseButtonEvent& button = event.button;
                if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) break;
                const bool down = event.type == SDL_MOUSEBUTTONDOWN;
                if (down == mouseDown_) break;
                mouseDown_ = down;
                mousePosition_ = mousePixels(button.x, button.y);
                out.push_back(
                    {down ? InputKind::PointerDown : InputKind::PointerUp, 0, mousePosition_});
                break;
            }
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                mousePosition_ = mousePixels(event.motion.x, event.motion.y);
                if (mouseDown_) out.push_back({InputKind::PointerMove, 0, mousePosition_});
                break;
            case SDL_MOUSEWHEEL: {
                if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
                float delta = event.wheel.preciseY;
                if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
                InputEvent wheel{InputKind::Wheel, 0,
                                 mousePixels(event.wheel.mouseX, event.wheel.mouseY)};
                wheel.wheelDelta = delta;
                out.push_back(wheel);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const SDL_TouchFingerEvent& touch = event.tfinger;
                if (touch.touchId == SDL_MOUSE_TOUCHID) break;
                const Vec2 position = normalizedToPixels({touch.x, touch.y}, drawableSize);
                if (event.type == SDL_FINGERDOWN) {
                    out.push_back(
                        {InputKind::PointerDown, fingers_.press(touch.fingerId), position});
                } else if (event.type == SDL_FINGERMOTION) {
                    if (const int finger = fingers_.find(touch.fingerId))
                        out.push_back({InputKind::PointerMove, finger, position});
                } else if (const int finger = fingers_.release(touch.fingerId)) {
                    out.push_back({InputKind::PointerUp, finger, position});
                }
                break;
            }
            case SDL_KEYDOWN: {
                if (event.key.repeat != 0) break;
                InputEvent key{InputKind::Key};
                const SDL_Keycode code = event.key.keysym.sym;
                if (code == SDLK_F3)
                    key.key = InputKey::F3;
                else if (code == SDLK_F12)
                    key.key = InputKey::F12;
                else if (code == SDLK_ESCAPE)
                    key.key = InputKey::Escape;
                else
                    break;
                out.push_back(key);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        releaseAll(out);
                        out.push_back({InputKind::FocusLost});
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        out.push_back({InputKind::FocusGained});
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        out.push_back({InputKind::Minimized});
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        out.push_back({InputKind::Restored});
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        out.push_back({InputKind::Resized});
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace regolith::render
