// What the renderer needs from an OpenGL context, whichever way it was made: the entry points,
// the size in pixels, and the framebuffers to draw into and to read back from.
// Implemented by WindowContext (SDL window) and OffscreenContext (EGL, no display).
#pragma once

#include <glm/vec2.hpp>

#include <string>

namespace regolith::render {

struct GlApi;  // render/gl_api.h: only render's own sources need the GL names

class GlContext {
  public:
    virtual ~GlContext() = default;

    virtual const GlApi& gl() const = 0;
    // GL draws with the thread's current context; the renderer makes its own current before
    // each use, so that a window and an offscreen context can live side by side.
    virtual void makeCurrent() = 0;
    // Pixels the renderer draws into (a high-DPI window's drawable, not its logical size).
    virtual glm::ivec2 drawableSize() const = 0;
    virtual unsigned drawFramebuffer() const = 0;  // a GL framebuffer name
    // Makes the last drawing readable (resolving multisampling) and names the framebuffer that
    // holds it.
    virtual unsigned readFramebuffer() = 0;
    // "OpenGL 3.3 core, llvmpipe (...)" for the log.
    virtual std::string description() const = 0;
    // Drawn by a rasteriser on the CPU that the renderer spares instanced draws (a browser's
    // SwiftShader); the desktop's contexts say no.
    virtual bool softwareRasterised() const { return false; }
};

}  // namespace regolith::render
