// The quad's corners come from gl_VertexID, so the only buffer is the per-particle one.
#include "render/particle_pass.h"

#include "render/color_bytes.h"

#include <algorithm>
#include <cstddef>

namespace regolith::render {

namespace {

// Corner from the vertex number: 0, 1, 2, 3 give (-1,-1), (1,-1), (-1,1), (1,1), the order a
// triangle strip needs. Size is the full width, so half of it scales the camera's right and up
// vectors.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec4 aCentreAndSize;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aAdditive;
out vec2 vCorner;
out vec4 vColor;
out float vAdditive;
out float vDepth;
void main() {
    vCorner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    float radius = aCentreAndSize.w * 0.5;
    vec3 world = aCentreAndSize.xyz + (uRight * vCorner.x + uUp * vCorner.y) * radius;
    vColor = aColor;
    vAdditive = aAdditive;
    vDepth = cameraDepth(world);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Opacity is full out to 0.3 of the radius and falls to 0 at 1, so the quad's corners, at about
// 1.41, are discarded. In fog an additive particle fades towards black, because adding the fog
// colour would brighten the haze.
constexpr const char* kFragmentShader = R"(
in vec2 vCorner;
in vec4 vColor;
in float vAdditive;
in float vDepth;
layout(location = 0) out vec4 fragColor;
void main() {
    float fog = fogAmount(vDepth);
    float edge = 1.0 - smoothstep(0.3, 1.0, length(vCorner));
    float alpha = vColor.a * edge;
    if (alpha < 0.004) discard;
    vec3 color = vAdditive > 0.5 ? vColor.rgb * (1.0 - fog) : mix(vColor.rgb, uFogColor, fog);
    // Premultiplied: an additive particle leaves the alpha of what is behind it alone.
    fragColor = vec4(color * alpha, vAdditive > 0.5 ? 0.0 : alpha);
}
)";

}  // namespace

ParticlePass::ParticlePass(const GlApi& gl)
    : gl_(gl),
      stream_(gl),
      program_(gl, "particle", {kCameraVertexGlsl, kVertexShader},
               {kFogFragmentGlsl, kFragmentShader}),
      camera_(program_) {
    const std::size_t stride = sizeof(ParticleData);
    // Reads four floats starting at position, so size arrives in w; the two fields must stay
    // adjacent and in this order.
    stream_.attribute(0, 4, GL_FLOAT, stride, offsetof(ParticleData, position), true);
    stream_.attribute(1, 4, GL_UNSIGNED_BYTE, stride, offsetof(ParticleData, color), true);
    stream_.attribute(2, 1, GL_FLOAT, stride, offsetof(ParticleData, additive), true);
}

void ParticlePass::prepare(const std::vector<Particle>& particles) {
    // Filled and uploaded once per frame; draw then reuses the same instances for each camera.
    particles_.resize(particles.size());
    std::transform(particles.begin(), particles.end(), particles_.begin(), [](const Particle& p) {
        return ParticleData{p.position, p.size, colorBytes(p.color), p.additive ? 1.0f : 0.0f};
    });
    stream_.upload(particles_);
}

void ParticlePass::draw(const CameraState& camera, const RenderFrame& frame, DrawStats& stats) {
    if (particles_.empty()) return;
    program_.use();
    camera_.set(gl_, camera, frame);
    gl_.Enable(GL_BLEND);
    // Source plus destination times (1 - alpha). Over 0.4, a premultiplied 0.5 gives 0.7 when
    // covering with alpha 0.5, and 0.9 when additive with alpha 0.
    gl_.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Particles are still tested against the scene's depth but write none, so one soft disc cannot
    // cut a hole in another.
    gl_.DepthMask(GL_FALSE);
    gl_.Disable(GL_CULL_FACE);
    stream_.bind();
    gl_.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles_.size()));
    stream_.unbind();
    // Depth clears obey this mask too, so the next camera's clear needs it back on.
    gl_.DepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.instances += static_cast<int>(particles_.size());
    stats.triangles += 2 * static_cast<int>(particles_.size());
}

}  // namespace regolith::render
