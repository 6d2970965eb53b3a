// Opens the SDL window and its GL context, trying the best setup first and settling for less:
// desktop 3.3 core with multisampling, then without, then ES 3.0.
#include "render/window_context.h"

#include "render/context_description.h"
#include "render/gl_api.h"

#include <SDL.h>

#include <cstdlib>

namespace regolith::render {

namespace {

// Brings up SDL video, a window and a GL context as one unit, or reports in words why it could
// not. create starts video, walks a list of context attempts until one succeeds, then loads the GL
// functions, picks a swap interval and describes the context, all of which need that context to be
// current. Once the WindowContext object exists, its destructor undoes whatever was reached, so
// later failures simply return. displayAvailable runs just the video start and takes it back.
struct ContextAttempt {
    bool es;
    int samples;
};

// Must run before SDL_CreateWindow, because SDL picks the window's pixel format from these
// attributes. The reset keeps settings made earlier from leaking into this attempt.
void setAttributes(const ContextAttempt& attempt) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        attempt.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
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
    return true;
}

}  // namespace

bool displayAvailable(std::string* whyNot) {
    std::string reason;
    if (!startVideo(reason)) {
        if (whyNot != nullptr) *whyNot = reason;
        return false;
    }
    // SDL counts subsystem starts, so this undoes only the one made by startVideo and leaves video
    // running for a window that is already open.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

WindowContext::WindowContext() : gl_(std::make_unique<GlApi>()) {}

std::unique_ptr<WindowContext> WindowContext::create(const WindowOptions& options,
                                                     std::string& whyNot) {
    // No object exists yet, so its destructor will not quit video; startVideo has to leave nothing
    // running when it fails.
    if (!startVideo(whyNot)) return nullptr;
    std::unique_ptr<WindowContext> window(new WindowContext);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const ContextAttempt attempts[] = {{false, options.samples}, {false, 1}, {true, 1}};
    for (const ContextAttempt& attempt : attempts) {
        setAttributes(attempt);
        window->window_ =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
        if (window->window_ == nullptr) continue;
        window->context_ = SDL_GL_CreateContext(window->window_);
        if (window->context_ != nullptr) {
            window->gl_->es = attempt.es;
            break;
        }
        // The next attempt needs a new window, since the attributes took effect when this one was
        // created. Clearing the pointer keeps the destructor from destroying it twice.
        SDL_DestroyWindow(window->window_);
        window->window_ = nullptr;
    }
    if (window->context_ == nullptr) {
        whyNot = std::string("no OpenGL 3.3 core or ES 3.0 window context: ") + SDL_GetError();
        return nullptr;
    }
    const std::vector<std::string> missing = window->gl_->load(SDL_GL_GetProcAddress);
    if (!missing.empty()) {
        whyNot = "the GL driver lacks " + missing.front();
        return nullptr;
    }
    // Takes the first interval the driver accepts: 1 waits for vertical sync, -1 also syncs but
    // lets a late frame swap at once, and 0 does not wait.
    for (int interval : {1, -1, 0}) {
        if (SDL_GL_SetSwapInterval(interval) == 0) {
            window->swapInterval_ = interval;
            break;
        }
    }
    window->description_ = describeCurrentContext(*window->gl_);
    return window;
}

// Also runs for a half-built object from create, hence the null checks. The context goes before
// its window, and video last, since both depend on it.
WindowContext::~WindowContext() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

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
    makeCurrent();
    SDL_GL_SwapWindow(window_);
}

}  // namespace regolith::render
