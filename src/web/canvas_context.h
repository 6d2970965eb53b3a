// The page's canvas as the renderer's GL context: WebGL2 (OpenGL ES 3.0 for the renderer), with
// the canvas's pixels kept at its size on the page times the screen's pixel ratio, so that a
// phone draws at its full resolution. Multisampled, unless the browser draws on the CPU.
#pragma once

#include <memory>
#include <string>

#include "render/gl_context.h"

namespace regolith::web {

class CanvasContext final : public render::GlContext {
  public:
    // Empty, with the reason in whyNot, when the browser offers no WebGL2 on the canvas.
    static std::unique_ptr<CanvasContext> create(const std::string& canvasSelector,
                                                 std::string& whyNot);
    ~CanvasContext() override;
    CanvasContext(const CanvasContext&) = delete;
    CanvasContext& operator=(const CanvasContext&) = delete;

    const render::GlApi& gl() const override { return *gl_; }
    void makeCurrent() override;
    glm::ivec2 drawableSize() const override { return size_; }
    unsigned drawFramebuffer() const override { return 0; }
    unsigned readFramebuffer() override { return 0; }
    std::string description() const override { return description_; }
    // Drawn by a rasteriser on the CPU (web/software_rasteriser.h): made without multisampling,
    // drawn without instanced draws.
    bool softwareRasterised() const override { return software_; }

    // Sizes the canvas's pixels to its place on the page; true when they changed.
    bool fitToPage();
    // The canvas's place on the page, in CSS pixels, for turning event positions into pixels.
    glm::dvec2 pageOrigin() const { return origin_; }
    glm::dvec2 pageSize() const { return cssSize_; }

  private:
    CanvasContext();

    std::string selector_;
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    std::unique_ptr<render::GlApi> gl_;
    std::string description_;
    bool software_ = false;
    glm::ivec2 size_{0, 0};
    glm::dvec2 origin_{0, 0};
    glm::dvec2 cssSize_{1, 1};
};

}  // namespace regolith::web
