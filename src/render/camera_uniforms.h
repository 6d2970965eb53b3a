// The camera and fog uniforms that the world passes (meshes, particles, labels) share, with
// the GLSL that declares them, so that every pass fogs and faces the camera the same way.
#pragma once

#include "render/camera_state.h"
#include "render/shader_program.h"

namespace regolith::render {

// Vertex stage: uViewProjection, uRight and uUp (the screen's axes in the world), and
// cameraDepth(world), the distance in front of the camera plane.
extern const char* const kCameraVertexGlsl;
// Fragment stage: fogAmount(depth), 0 before the fog's start to 1 at its end, and uFogColor.
// Depth is interpolated raw and clamped here, so that a large triangle is fogged right.
extern const char* const kFogFragmentGlsl;

class CameraUniforms {
  public:
    explicit CameraUniforms(const ShaderProgram& program);
    // The program must be in use.
    void set(const GlApi& gl, const CameraState& camera, const RenderFrame& frame) const;

  private:
    GLint viewProjection_, depthAxis_, right_, up_, fogColor_, fogRange_;
};

}  // namespace regolith::render
