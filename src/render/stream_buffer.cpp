// Re-specifying the whole buffer each frame lets the driver hand out fresh storage instead of
// waiting for the previous frame's draws to finish reading it.
#include "render/stream_buffer.h"

namespace regolith::render {

StreamBuffer::StreamBuffer(const GlApi& gl) : gl_(gl) {
    gl_.GenVertexArrays(1, &vertexArray_);
    gl_.GenBuffers(1, &buffer_);
}

StreamBuffer::~StreamBuffer() {
    gl_.DeleteVertexArrays(1, &vertexArray_);
    gl_.DeleteBuffers(1, &buffer_);
}

void StreamBuffer::attribute(GLuint location, int size, GLenum type, std::size_t stride,
                             std::size_t offset, bool perInstance) {
    gl_.BindVertexArray(vertexArray_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl_.EnableVertexAttribArray(location);
    gl_.VertexAttribPointer(location, size, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE,
                            static_cast<GLsizei>(stride), reinterpret_cast<void*>(offset));
    gl_.VertexAttribDivisor(location, perInstance ? 1 : 0);
    gl_.BindVertexArray(0);
}

void StreamBuffer::uploadBytes(const void* data, std::size_t bytes) {
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

}  // namespace regolith::render
