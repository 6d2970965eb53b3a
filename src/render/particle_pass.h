// Draws every particle of the frame as a camera-facing soft disc in one instanced draw.
// Colours are premultiplied in the shader, so covering (dust) and additive (sparks) particles
// share one blend state and one draw call.
#pragma once

#include "render/camera_uniforms.h"
#include "render/shader_program.h"
#include "render/stream_buffer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace regolith::render {

class ParticlePass {
  public:
    explicit ParticlePass(const GlApi& gl);
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    void prepare(const std::vector<Particle>& particles);
    void draw(const CameraState& camera, const RenderFrame& frame, DrawStats& stats);

  private:
    struct ParticleData {
        Vec3 position;
        float size;
        std::array<std::uint8_t, 4> color;
        float additive;
    };

    const GlApi& gl_;
    StreamBuffer stream_;
    ShaderProgram program_;
    CameraUniforms camera_;
    std::vector<ParticleData> particles_;
};

}  // namespace regolith::render
