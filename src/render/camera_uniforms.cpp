// Camera depth is one dot product with the view matrix's forward row, signed so that it
// grows away from the camera under left- and right-handed views alike.
#include "render/camera_uniforms.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace regolith::render {

// Holds no #version line, so it has to be placed after GlApi::glslHeader() in the shader source.
const char* const kCameraVertexGlsl = R"(
uniform mat4 uViewProjection;
uniform vec4 uDepthAxis;
uniform vec3 uRight;
uniform vec3 uUp;
float cameraDepth(vec3 world) { return dot(vec4(world, 1.0), uDepthAxis); }
)";

const char* const kFogFragmentGlsl = R"(
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, 1 / (end - start)
float fogAmount(float depth) { return clamp((depth - uFogRange.x) * uFogRange.y, 0.0, 1.0); }
)";

// The names must match the GLSL above letter for letter. Locations belong to one program, so each
// program needs its own CameraUniforms.
CameraUniforms::CameraUniforms(const ShaderProgram& program)
    : viewProjection_(program.uniform("uViewProjection")),
      depthAxis_(program.uniform("uDepthAxis")),
      right_(program.uniform("uRight")),
      up_(program.uniform("uUp")),
      fogColor_(program.uniform("uFogColor")),
      fogRange_(program.uniform("uFogRange")) {}

void CameraUniforms::set(const GlApi& gl, const CameraState& camera,
                         const RenderFrame& frame) const {
    // GL_FALSE because glm already stores matrices column by column, as GL expects.
    gl.UniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(camera.viewProjection));
    gl.Uniform4f(depthAxis_, camera.depthAxis.x, camera.depthAxis.y, camera.depthAxis.z,
                 camera.depthAxis.w);
    gl.Uniform3f(right_, camera.right.x, camera.right.y, camera.right.z);
    gl.Uniform3f(up_, camera.up.x, camera.up.y, camera.up.z);
    gl.Uniform3f(fogColor_, frame.fogColor.r, frame.fogColor.g, frame.fogColor.b);
    // The floor avoids a division by zero when start and end coincide; fog then rises from 0 to 1
    // within 0.001 units. Normally, start 10 and end 30 send 0.05, and depth 20 gives 0.5.
    const float span = std::max(frame.fogEnd - frame.fogStart, 1e-3f);
    gl.Uniform2f(fogRange_, frame.fogStart, 1.0f / span);
}

}  // namespace regolith::render
