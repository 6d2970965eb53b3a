// A GL context with no window and no display server: EGL on Mesa's surfaceless platform
// (llvmpipe when there is no GPU), drawing into a framebuffer object of a fixed size.
// For headless screenshots, tests and benchmarks; works with DISPLAY unset.
#pragma once

#include "render/gl_context.h"

#include <memory>
#include <string>

namespace regolith::render {

struct OffscreenOptions {
    int width = 540;
    int height = 960;
    int samples = 1;      // > 1 draws multisampled and resolves on read
    bool esOnly = false;  // skip desktop GL, to check that everything also runs on ES 3.0
};

class OffscreenContext final : public GlContext {
  public:
    // Empty, with the reason in whyNot, when EGL or a 3.3-core / ES 3.0 context cannot be had.
    static std::unique_ptr<OffscreenContext> create(const OffscreenOptions& options,
                                                    std::string& whyNot);
    ~OffscreenContext() override;
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    const GlApi& gl() const override { return *gl_; }
    void makeCurrent() override;
    glm::ivec2 drawableSize() const override { return size_; }
    unsigned drawFramebuffer() const override { return drawFramebuffer_; }
    unsigned readFramebuffer() override;
    std::string description() const override { return description_; }

  private:
    OffscreenContext();
    bool createDisplayAndContext(bool esOnly, std::string& whyNot);
    bool createFramebuffers(int samples, std::string& whyNot);

    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    std::unique_ptr<GlApi> gl_;
    glm::ivec2 size_{0, 0};
    std::string description_;
    unsigned drawFramebuffer_ = 0;
    unsigned resolveFramebuffer_ = 0;  // only when multisampled
    unsigned renderbuffers_[3] = {0, 0, 0};
};

}  // namespace regolith::render
