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

    // Binds the buffer to the current vertex array, growing it to hold at least quads.
    void bind(int quads);

  private:
    const GlApi& gl_;
    GLuint buffer_ = 0;
    int capacity_ = 0;
};

}  // namespace regolith::render
