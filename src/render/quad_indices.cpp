// Grows by doubling, so that a frame with more text than the last re-uploads rarely.
#include "render/quad_indices.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace regolith::render {

QuadIndices::QuadIndices(const GlApi& gl) : gl_(gl) {
    gl_.GenBuffers(1, &buffer_);
}

QuadIndices::~QuadIndices() {
    gl_.DeleteBuffers(1, &buffer_);
}

void QuadIndices::draw(int quads) {
    bind(quads);
    gl_.DrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
}

void QuadIndices::bind(int quads) {
    // Bound even when the buffer is big enough, because the element buffer binding belongs to the
    // bound vertex array, and each caller may have its own.
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_);
    if (quads <= capacity_) return;
    // A first request for 10 quads allocates 256, a later 300 gives 512, and 2000 after that gives
    // exactly 2000.
    capacity_ = std::max({quads, capacity_ * 2, 256});
    std::vector<std::uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(capacity_) * 6);
    for (std::uint32_t quad = 0; quad < static_cast<std::uint32_t>(capacity_); ++quad) {
        // Quad 1 starts at vertex 4 and yields 4 5 6, 4 6 7.
        const std::uint32_t first = quad * 4;
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                   GL_STATIC_DRAW);
}

}  // namespace regolith::render
