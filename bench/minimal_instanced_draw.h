// The simplest GL that draws a frame's instances: one box mesh, the frame's instance matrices
// uploaded as they are, one instanced draw with a flat-colour shader and the first camera. The
// anchor the renderer's benchmarks divide by, in the same context as the renderer.
#pragma once

#include "render/gl_context.h"
#include "render/render_frame.h"
#include "render/shader_program.h"

#include <vector>

namespace regolith::render {

class MinimalInstancedDraw {
  public:
    // Takes the matrices of the frame's first `count` mesh instances, standing ones first (all
    // of them when -1).
    MinimalInstancedDraw(const GlContext& context, const RenderFrame& frame, int count = -1);
    ~MinimalInstancedDraw();
    MinimalInstancedDraw(const MinimalInstancedDraw&) = delete;
    MinimalInstancedDraw& operator=(const MinimalInstancedDraw&) = delete;

    void draw();
    int instances() const { return static_cast<int>(models_.size()); }

  private:
    const GlApi& gl_;
    GLuint framebuffer_;
    ShaderProgram program_;
    Mat4 viewProjection_;
    GLenum frontFace_;
    int width_, height_;
    std::vector<Mat4> models_;
    GLuint vertexArray_ = 0;
    GLuint buffers_[3] = {0, 0, 0};
    GLsizei indexCount_ = 0;
};

}  // namespace regolith::render
