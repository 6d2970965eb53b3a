/*
 * Draws a captured frame's instances as copies of one box in a single instanced call. The
 * constructor does the slow work once: it compiles the shader, copies the camera and matrices out
 * of the frame, and records the vertex layout in a vertex array, so the frame may change or go
 * afterwards. Each draw then sets its own GL state, uploads the matrices again and issues the
 * call. The context is kept by reference to its function table, so it must outlive this object.
 */
#include "minimal_instanced_draw.h"

#include "render/camera_state.h"
#include "render/mesh_geometry.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace regolith::render {

namespace {

// A mat4 attribute fills four consecutive locations, so aModel takes 1 to 4; the constructor's
// column loop must match.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0); }
)";
constexpr const char* kFragmentShader = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(0.8, 0.5, 0.3, 1.0); }
)";

}  // namespace

MinimalInstancedDraw::MinimalInstancedDraw(const GlContext& context, const RenderFrame& frame,
                                           int count)
    : gl_(context.gl()),
      framebuffer_(context.drawFramebuffer()),
      program_(gl_, "minimal", {kVertexShader}, {kFragmentShader}),
      viewProjection_(frame.cameras.at(0).projection * frame.cameras.at(0).view),
      frontFace_(CameraState::of(frame.cameras.at(0)).frontFace),
      width_(frame.screenWidth),
      height_(frame.screenHeight) {
    // Slots that aren't shown are left out, so the count matches what is visible.
    for (std::size_t slot = 0; slot < frame.standing.slots.size(); ++slot)
        if (frame.standing.shown[slot])
            models_.push_back(frame.standing.worldModel(static_cast<std::uint32_t>(slot)));
    for (const MeshInstance& instance : frame.meshes) models_.push_back(instance.model);
    // Cutting from the end keeps the standing matrices first; a count above the number gathered
    // changes nothing.
    if (count >= 0 && models_.size() > static_cast<std::size_t>(count))
        models_.resize(static_cast<std::size_t>(count));
    const MeshGeometry box = buildMeshGeometry(MeshKind::Box);
    indexCount_ = static_cast<GLsizei>(box.indices.size());
    gl_.GenVertexArrays(1, &vertexArray_);
    gl_.GenBuffers(3, buffers_);
    gl_.BindVertexArray(vertexArray_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    gl_.BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(box.vertices.size() * sizeof(MeshVertex)),
                   box.vertices.data(), GL_STATIC_DRAW);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    // The vertex array remembers this element binding, so it must be made while that array is
    // bound; draw() then needs no index buffer of its own.
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(box.indices.size() * sizeof(std::uint16_t)),
                   box.indices.data(), GL_STATIC_DRAW);
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffers_[2]);
    for (GLuint column = 0; column < 4; ++column) {
        gl_.EnableVertexAttribArray(1 + column);
        // Column 2, for example, is read at location 3 from byte 32 of each 64-byte matrix. The
        // divisor of 1 moves on once per instance instead of once per vertex.
        gl_.VertexAttribPointer(1 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                reinterpret_cast<void*>(column * sizeof(glm::vec4)));
        gl_.VertexAttribDivisor(1 + column, 1);
    }
    gl_.BindVertexArray(0);
}

MinimalInstancedDraw::~MinimalInstancedDraw() {
    gl_.DeleteVertexArrays(1, &vertexArray_);
    gl_.DeleteBuffers(3, buffers_);
}

void MinimalInstancedDraw::draw() {
    // Another renderer may have left other state in the shared context, so all that matters here
    // is set again. The scissor test and depth mask come before the clear because both affect what
    // it writes.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.Viewport(0, 0, width_, height_);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Disable(GL_BLEND);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.DepthMask(GL_TRUE);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    gl_.FrontFace(frontFace_);
    gl_.ClearColor(0.87f, 0.63f, 0.50f, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    program_.use();
    gl_.UniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE,
                         glm::value_ptr(viewProjection_));
    gl_.BindVertexArray(vertexArray_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffers_[2]);
    // Uploading on each draw keeps the cost of the matrices inside the timing. The buffer keeps
    // its name, so the vertex array's pointers stay valid.
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models_.size() * sizeof(Mat4)),
                   models_.data(), GL_STREAM_DRAW);
    gl_.DrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr,
                              static_cast<GLsizei>(models_.size()));
    gl_.BindVertexArray(0);
}

}  // namespace regolith::render
