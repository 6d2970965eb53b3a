// Draws the frame's mesh instances: the unit meshes live in one vertex and index buffer, the
// instances of the frame in one instance buffer uploaded once for all cameras, and each
// (mesh, opaque or blended) group is one instanced draw with per-vertex lighting and fog.
#pragma once

#include "render/camera_uniforms.h"
#include "render/instance_batches.h"
#include "render/shader_program.h"

#include <array>

namespace regolith::render {

class MeshPass {
  public:
    explicit MeshPass(const GlApi& gl);
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    void prepare(const std::vector<MeshInstance>& meshes);
    void drawOpaque(const CameraState& camera, const RenderFrame& frame, DrawStats& stats);
    // Blended instances test depth but do not write it, so that what is behind shows through.
    void drawBlended(const CameraState& camera, const RenderFrame& frame, DrawStats& stats);

  private:
    struct MeshRange {
        int firstIndex = 0;
        int indexCount = 0;
    };
    void setUniforms(const CameraState& camera, const RenderFrame& frame);
    void drawGroups(bool blended, DrawStats& stats);

    const GlApi& gl_;
    ShaderProgram program_;
    CameraUniforms camera_;
    GLint toLight_, lightColor_, ambient_;
    GLuint vertexArray_ = 0;
    GLuint meshBuffers_[2] = {0, 0};  // vertices, indices
    GLuint instanceBuffer_ = 0;
    std::array<MeshRange, static_cast<std::size_t>(MeshKind::Count)> meshes_{};
    InstanceBatches batches_;
};

}  // namespace regolith::render
