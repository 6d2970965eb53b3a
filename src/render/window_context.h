// The game's window: SDL2, resizable, high-DPI aware (drawing in drawable pixels), vsync on,
// with a desktop OpenGL 3.3 core context (or ES 3.0 where that is what the system offers).
// When there is no display, or its OpenGL cannot serve the game, the app says why and stops.
#pragma once

#include "render/gl_context.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace regolith::render {

struct WindowOptions {
    int width = 540;  // logical size; the drawable may be larger on a high-DPI screen
    int height = 960;
    std::string title = "Regolith";
    int samples = 4;  // multisampling, dropped when the system cannot do it
};

// Whether SDL can open a video device here (DISPLAY or WAYLAND_DISPLAY is set and the video
// subsystem starts; it is left started, for the window). When not, whyNot says what is missing.
bool displayAvailable(std::string* whyNot = nullptr);

// A modal error box on the display, when one can open there; false when none could.
bool showErrorBox(const std::string& title, const std::string& text);

class WindowContext final : public GlContext {
  public:
    // Empty, with the reason in whyNot, when no window or no suitable GL context can be made.
    static std::unique_ptr<WindowContext> create(const WindowOptions& options, std::string& whyNot);
    ~WindowContext() override;
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    const GlApi& gl() const override { return *gl_; }
    void makeCurrent() override;
    glm::ivec2 drawableSize() const override;
    unsigned drawFramebuffer() const override { return 0; }
    // The back buffer: read it after drawing and before present().
    unsigned readFramebuffer() override { return 0; }
    std::string description() const override { return description_; }

    // Shows the drawn frame (waits for vsync when it is on).
    void present();
    // Logical window size, in which SDL reports mouse positions.
    glm::ivec2 windowSize() const;
    // 1 vsync, -1 adaptive vsync, 0 none: what the system accepted.
    int swapInterval() const { return swapInterval_; }
    SDL_Window* sdlWindow() const { return window_; }

  private:
    WindowContext();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    std::unique_ptr<GlApi> gl_;
    std::string description_;
    int swapInterval_ = 0;
};

}  // namespace regolith::render
