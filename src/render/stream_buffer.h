// A vertex array reading one buffer that is refilled every frame: the attribute layout is set
// once at start, the data uploaded each frame. Used by the passes that build their vertices
// or instances on the CPU (particles, labels, UI).
#pragma once

#include "render/gl_api.h"

#include <cstddef>
#include <vector>

namespace regolith::render {

class StreamBuffer {
  public:
    explicit StreamBuffer(const GlApi& gl);
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // One attribute of each record of stride bytes; unsigned bytes read as 0..1. A per-instance
    // attribute advances once per instance instead of once per vertex.
    void attribute(GLuint location, int size, GLenum type, std::size_t stride, std::size_t offset,
                   bool perInstance = false);

    template <class Record>
    void upload(const std::vector<Record>& records) {
        uploadBytes(records.data(), records.size() * sizeof(Record));
    }

    void bind() const { gl_.BindVertexArray(vertexArray_); }
    void unbind() const { gl_.BindVertexArray(0); }

  private:
    void uploadBytes(const void* data, std::size_t bytes);

    const GlApi& gl_;
    GLuint vertexArray_ = 0;
    GLuint buffer_ = 0;
};

}  // namespace regolith::render
