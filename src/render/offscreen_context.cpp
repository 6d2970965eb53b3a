// EGL surfaceless display, a desktop 3.3 core context (or ES 3.0 when that is all there is),
// and the colour + depth framebuffer it draws into.
#include "render/offscreen_context.h"

#include "render/context_description.h"
#include "render/gl_api.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace regolith::render {

namespace {

// Looks for name as a whole word in a space-separated list. A plain strstr would also accept a
// name that is only the beginning of a longer one, so a hit counts only between spaces or the ends
// of the list, and the search otherwise goes on one character further.
bool hasExtension(const char* list, const char* name) {
    // eglQueryString returns null on failure, for instance when asked for client extensions that
    // the EGL library does not support.
    if (list == nullptr) return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
        // The test for the list's start comes first, so at[-1] is never read in front of the
        // string.
        const bool startsWord = at == list || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

// Gives EGL_NO_DISPLAY when the platform is not offered, which createDisplayAndContext takes as
// the cue to try the default display.
EGLDisplay openSurfacelessDisplay() {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
    // An extension's function has to be fetched at run time; it is not certain to be exported by
    // the EGL library.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

EGLContext createContext(EGLDisplay display, bool es) {
    // eglCreateContext makes a context for the API bound to the calling thread, so this has to
    // come before it.
    if (eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API) != EGL_TRUE) return EGL_NO_CONTEXT;
    const EGLint renderable = es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, renderable, EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Failing to find a config is not an error yet: whether a context can be had without one is
    // left to eglCreateContext.
    if (eglChooseConfig(display, configAttributes, &config, 1, &count) != EGL_TRUE || count < 1)
        config = nullptr;  // EGL_NO_CONFIG_KHR: surfaceless contexts need none on Mesa
    const EGLint desktop[] = {EGL_CONTEXT_MAJOR_VERSION,
                              3,
                              EGL_CONTEXT_MINOR_VERSION,
                              3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                              EGL_NONE};
    const EGLint mobile[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    return eglCreateContext(display, config, EGL_NO_CONTEXT, es ? mobile : desktop);
}

// Adapts eglGetProcAddress's function pointer type to the void* lookup that GlApi::load is given.
void* lookupEgl(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

}  // namespace

// The function table exists from the start because createDisplayAndContext sets its es flag before
// loading it.
OffscreenContext::OffscreenContext() : gl_(std::make_unique<GlApi>()) {}

std::unique_ptr<OffscreenContext> OffscreenContext::create(const OffscreenOptions& options,
                                                           std::string& whyNot) {
    if (options.width <= 0 || options.height <= 0) {
        whyNot = "the offscreen size must be positive, not " + std::to_string(options.width) + "x" +
                 std::to_string(options.height);
        return nullptr;
    }
    std::unique_ptr<OffscreenContext> context(new OffscreenContext);
    // Set before createFramebuffers, which sizes all its storage from it.
    context->size_ = {options.width, options.height};
    // The context has to come first: the framebuffer calls go through the functions loaded there.
    if (!context->createDisplayAndContext(options.esOnly, whyNot)) return nullptr;
    if (!context->createFramebuffers(options.samples, whyNot)) return nullptr;
    return context;
}

bool OffscreenContext::createDisplayAndContext(bool esOnly, std::string& whyNot) {
    EGLDisplay display = openSurfacelessDisplay();
    // Without the surfaceless platform the default display may still do, provided it passes the
    // extension check below.
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
        whyNot = "no EGL display (is Mesa's libegl-mesa0 installed?), EGL error " +
                 std::to_string(eglGetError());
        return false;
    }
    // Stored only once initialised; makeCurrent and the destructor use it along with context_.
    display_ = display;
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    // This context is made current with EGL_NO_SURFACE for both drawing and reading, which EGL
    // allows only with this extension.
    if (!hasExtension(extensions, "EGL_KHR_surfaceless_context")) {
        whyNot =
            "the EGL display cannot make a context current without a surface "
            "(EGL_KHR_surfaceless_context missing)";
        return false;
    }
    // Desktop GL is tried first and ES second; esOnly skips the first. A context that can be
    // created but not made current is destroyed, and the next kind gets its turn.
    for (bool es : {false, true}) {
        if (esOnly && !es) continue;
        EGLContext context = createContext(display, es);
        if (context == EGL_NO_CONTEXT) continue;
        if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
            eglDestroyContext(display, context);
            continue;
        }
        context_ = context;
        gl_->es = es;
        break;
    }
    if (context_ == nullptr) {
        whyNot = "EGL gave neither an OpenGL 3.3 core nor an OpenGL ES 3.0 context, EGL error " +
                 std::to_string(eglGetError());
        return false;
    }
    // Runs with the new context current and gl_->es already set to its kind.
    const std::vector<std::string> missing = gl_->load(lookupEgl);
    if (!missing.empty()) {
        // Names the first function and counts the rest: three missing ones read as the first "and
        // 2 more".
        whyNot = "the GL driver lacks " + missing.front() + " (and " +
                 std::to_string(missing.size() - 1) + " more)";
        return false;
    }
    description_ = describeCurrentContext(*gl_);
    return true;
}

bool OffscreenContext::createFramebuffers(int samples, std::string& whyNot) {
    // A sample count of 0 or 1 means plain storage and no resolve framebuffer.
    const bool multisampled = samples > 1;
    gl_->GenRenderbuffers(3, renderbuffers_);
    // Allocates at the full offscreen size; a count of 1 or less gives single-sampled storage.
    auto storage = [&](GLuint renderbuffer, GLenum format, int count) {
        gl_->BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        if (count > 1)
            gl_->RenderbufferStorageMultisample(GL_RENDERBUFFER, count, format, size_.x, size_.y);
        else
            gl_->RenderbufferStorage(GL_RENDERBUFFER, format, size_.x, size_.y);
    };
    // Attaches the buffers and reports whether the result can be drawn to. A depth of 0 leaves the
    // depth attachment out, as the resolve target needs none.
    auto complete = [&](GLuint framebuffer, GLuint colour, GLuint depth) {
        gl_->BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl_->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        if (depth != 0)
            gl_->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                         depth);
        return gl_->CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    // Colour and depth are given the same sample count, since a framebuffer with differing counts
    // is incomplete.
    storage(renderbuffers_[0], GL_RGBA8, samples);
    storage(renderbuffers_[1], GL_DEPTH_COMPONENT24, samples);
    gl_->GenFramebuffers(1, &drawFramebuffer_);
    bool ok = complete(drawFramebuffer_, renderbuffers_[0], renderbuffers_[1]);
    // Pixels cannot be read directly from a multisampled framebuffer, so a single-sampled colour
    // buffer is added for readFramebuffer to resolve into.
    if (ok && multisampled) {
        storage(renderbuffers_[2], GL_RGBA8, 1);
        gl_->GenFramebuffers(1, &resolveFramebuffer_);
        ok = complete(resolveFramebuffer_, renderbuffers_[2], 0);
    }
    // The checks bind each framebuffer in turn; the one for drawing is bound last so that
    // rendering lands there.
    gl_->BindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    if (!ok) whyNot = "the offscreen framebuffer is incomplete (try fewer samples)";
    return ok;
}

void OffscreenContext::makeCurrent() {
    // Skips the switch when this context is already current, as eglMakeCurrent can force a flush.
    if (eglGetCurrentContext() != context_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

// Returns the framebuffer to read pixels from. With multisampling each call resolves the picture
// drawn so far, so call it after the drawing is done and again after any more. The caller still
// has to bind the result for reading, because the drawing framebuffer is bound on return.
unsigned OffscreenContext::readFramebuffer() {
    if (resolveFramebuffer_ == 0) return drawFramebuffer_;
    gl_->BindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
    gl_->BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
    // Resolving needs source and target rectangles of the same size, and the two buffers share
    // size_.
    gl_->BlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                         GL_NEAREST);
    // GL_FRAMEBUFFER sets the read and draw bindings together, undoing both binds above.
    gl_->BindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    return resolveFramebuffer_;
}

OffscreenContext::~OffscreenContext() {
    if (context_ != nullptr) {
        // Deletes act on whichever context is current, and another one may have been made current
        // since.
        makeCurrent();
        gl_->DeleteFramebuffers(1, &drawFramebuffer_);
        if (resolveFramebuffer_ != 0) gl_->DeleteFramebuffers(1, &resolveFramebuffer_);
        gl_->DeleteRenderbuffers(3, renderbuffers_);
        // Released first, because EGL puts off destroying a context for as long as it is current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    // The display is left initialised: EGL hands every caller the same one, and terminating it
    // would pull it from under any other offscreen context still alive.
}

}  // namespace regolith::render
