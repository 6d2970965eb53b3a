// An index buffer of quads (0 1 2, 0 2 3, then the next four vertices), shared by the passes
// that draw many quads from a plain vertex list: labels and the UI.
#pragma once

#include "render/gl_api.h"

namespace regolith::render {

class QuadIndices {
  public:
    explicit QuadIndices(const GlApi& gl);
    ~QuadIndices();
    QuadIndices(const QuadIndices&) = delete;
    QuadIndices& operator=(const QuadIndices&) = delete;

    // Draws quads from the bound vertex array's first vertices (growing the indices as needed).
    void draw(int quads);

  private:
    void bind(int quads);

    const GlApi& gl_;
    GLuint buffer_ = 0;
    int capacity_ = 0;
};

}  // namespace regolith::render
