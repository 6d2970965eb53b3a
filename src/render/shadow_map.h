// The sun's shadow map: a square depth texture with its framebuffer, drawn into from the light
// and sampled with depth comparison (hardware-filtered, so each lookup is already a 2x2 blend).
#pragma once

#include "render/gl_api.h"

namespace regolith::render {

class ShadowMap {
  public:
    // Throws std::runtime_error when the driver refuses the depth framebuffer.
    ShadowMap(const GlApi& gl, int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    int size() const { return size_; }
    // Binds the framebuffer and viewport and clears the depth, ready for the casters.
    void beginCasting() const;
    void bindTexture(GLenum unit) const;

  private:
    const GlApi& gl_;
    int size_;
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
};

}  // namespace regolith::render
