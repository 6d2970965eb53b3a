// Opens the SDL window and its GL context, trying the best setup first and settling for less:
// desktop 3.3 core with multisampling, then without, then ES 3.0.
#include "render/window_context.h"

#include "render/context_description.h"
#include "render/gl_api.h"
#include "render/x_error_reporter.h"

#include <SDL.h>

#include <cstdlib>

namespace regolith::render {

namespace {

// One setup for create() to try. samples of 1 or less means no multisampling.
struct ContextAttempt {
    bool es;
    int samples;
};

// SDL keeps these attributes globally and reads them when a window and its context are created, so
// this must run before SDL_CreateWindow. The reset drops whatever the previous attempt asked for.
void setAttributes(const ContextAttempt& attempt) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        attempt.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // A samples value of 4 asks for one multisample buffer with 4 samples; 1 asks for 0 and 0, a
    // plain back buffer.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attempt.samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attempt.samples > 1 ? attempt.samples : 0);
}

// Starts SDL video on a real display server. SDL falls back to drivers that show nothing
// ("offscreen", "dummy") when it cannot reach one; those count as failure here.
bool startVideo(std::string& whyNot) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        whyNot = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = std::string("SDL cannot start its video subsystem: ") + SDL_GetError();
        return false;
    }
    // Copied into a string because the name is still needed for the message after the subsystem is
    // shut down.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        whyNot = "SDL reached no display server (it fell back to its " + driver + " driver)";
        return false;
    }
    // Must follow SDL's start: install() only looks for an Xlib that is already loaded, and finds
    // none before SDL opens it.
    if (driver == "x11") XErrorReporter::install();
    return true;
}

constexpr const char* kDriverAdvice =
    "install Debian's libgl1-mesa-dri and libglx-mesa0 (Mesa's drivers, whose llvmpipe renderer "
    "gives OpenGL 3.3 on any display; libegl-mesa0 for Wayland), or a newer driver for the "
    "graphics card";

// Adds the X server's last refusal to a message, or leaves the text as it is when there was none.
std::string withXError(std::string text) {
    const std::string xError = XErrorReporter::lastError();
    if (!xError.empty()) text += " (the X server answered " + xError + ")";
    return text;
}

// What the display gives when asked for any context at all: "OpenGL 2.1 Mesa ..., llvmpipe",
// or empty when it gives none.
std::string bestContextOffered(Uint32 flags, const WindowOptions& options) {
    // Without the reset the probe would repeat the last attempt's version and profile, and fail as
    // that did.
    SDL_GL_ResetAttributes();
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         16, 16, flags | SDL_WINDOW_HIDDEN);
    if (window == nullptr) return {};
    std::string offered;
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
        using GetString = const unsigned char* (*)(unsigned);
        // The function is fetched directly because create() has not yet loaded its GlApi when this
        // probe runs.
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        auto text = [&](unsigned name) {
            const unsigned char* value = getString ? getString(name) : nullptr;
            return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
        };
        // Creating the context also made it current, so the strings have to be read before it is
        // deleted.
        offered = "OpenGL " + text(GL_VERSION) + ", " + text(GL_RENDERER);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
    return offered;
}

}  // namespace

// whyNot is written only on failure and may be null.
bool displayAvailable(std::string* whyNot) {
    std::string reason;
    if (!startVideo(reason)) {
        if (whyNot != nullptr) *whyNot = reason;
        return false;
    }
    // Stays open for the window that follows: an X server whose last client leaves resets
    // itself (Xvfb, as xvfb-run starts it), refusing the next connection for a moment.
    return true;
}

bool showErrorBox(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) ==
           0;
}

WindowContext::WindowContext() : gl_(std::make_unique<GlApi>()) {}

std::unique_ptr<WindowContext> WindowContext::create(const WindowOptions& options,
                                                     std::string& whyNot) {
    // Comes before the object exists, because the destructor shuts video down: every later early
    // return then undoes exactly this start.
    if (!startVideo(whyNot)) return nullptr;
    std::unique_ptr<WindowContext> window(new WindowContext);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // With the default of 4 samples this tries 3.3 core with 4, 3.3 core with none, then ES 3.0
    // with none.
    const ContextAttempt attempts[] = {{false, options.samples}, {false, 1}, {true, 1}};
    // Tells the two failures apart after the loop: no window ever opened, or one did but no
    // context could be made in it.
    bool anyWindow = false;
    std::string windowError;
    for (const ContextAttempt& attempt : attempts) {
        setAttributes(attempt);
        window->window_ =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
        if (window->window_ == nullptr) {
            windowError = SDL_GetError();  // no visual for these attributes, or no GL library
            continue;
        }
        anyWindow = true;
        window->context_ = SDL_GL_CreateContext(window->window_);
        if (window->context_ != nullptr) {
            window->gl_->es = attempt.es;
            break;
        }
        // The window's pixel format was fixed at its creation, so the next attempt needs a new
        // one. Clearing the pointer keeps the destructor from destroying it again if this was the
        // last attempt.
        SDL_DestroyWindow(window->window_);
        window->window_ = nullptr;
    }
    if (!anyWindow) {
        whyNot = withXError("no window with OpenGL can open on this display (SDL: " + windowError +
                            ")") +
                 "; the game needs OpenGL 3.3 or OpenGL ES 3.0: " + kDriverAdvice;
        return nullptr;
    }
    if (window->context_ == nullptr) {
        // Saved first, since the probe's own SDL calls can replace the error text.
        const std::string sdlError = SDL_GetError();
        const std::string offered = bestContextOffered(flags, options);
        if (offered.empty()) {
            whyNot = withXError("no OpenGL driver serves this display (SDL: " + sdlError + ")") +
                     "; the game needs OpenGL 3.3 or OpenGL ES 3.0: " + kDriverAdvice;
        } else {
            whyNot = "this display's OpenGL is too old: it gives " + offered +
                     ", and the game needs OpenGL 3.3 core or OpenGL ES 3.0: " + kDriverAdvice;
        }
        return nullptr;
    }
    // Needs the context current, which its creation saw to. Only the first missing name goes into
    // the message.
    const std::vector<std::string> missing = window->gl_->load(SDL_GL_GetProcAddress);
    if (!missing.empty()) {
        whyNot = "the OpenGL driver (" + describeCurrentContext(*window->gl_) + ") lacks " +
                 missing.front() + ": " + kDriverAdvice;
        return nullptr;
    }
    // Takes the first interval the driver accepts, so adaptive vsync is tried only if plain vsync
    // is refused. If all three are refused, swapInterval_ stays 0.
    for (int interval : {1, -1, 0}) {
        if (SDL_GL_SetSwapInterval(interval) == 0) {
            window->swapInterval_ = interval;
            break;
        }
    }
    window->description_ = describeCurrentContext(*window->gl_);
    return window;
}

// The context goes before its window, and both before video. Either may be null when create() gave
// up early.
WindowContext::~WindowContext() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    // SDL counts starts, so video stays up while one made by displayAvailable() is outstanding.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// In pixels: a 540 by 960 window on a screen scaled by 2 can give 1080 by 1920 here, while
// windowSize() still gives 540 by 960.
glm::ivec2 WindowContext::drawableSize() const {
    glm::ivec2 size{0, 0};
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 WindowContext::windowSize() const {
    glm::ivec2 size{0, 0};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

void WindowContext::makeCurrent() {
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

void WindowContext::present() {
    // SDL refuses to swap a window that is not the current one, so another context made current in
    // between would otherwise lose the frame.
    makeCurrent();
    SDL_GL_SwapWindow(window_);
}

}  // namespace regolith::render
