// The sun's shadow map: a square depth texture with its framebuffer, drawn into from the light
// and sampled with depth comparison (hardware-filtered, so each lookup is already a 2x2 blend).
#pragma once

#include "render/gl_api.h"
#include "render/render_frame.h"

namespace regolith::render {

class ShadowMap {
  public:
    // Throws std::runtime_error when the driver refuses the depth framebuffer.
    ShadowMap(const GlApi& gl, int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    int size() const { return size_; }
    // Binds the framebuffer and viewport and clears the depth, ready for the casters; with a
    // region, only there, and the scissor is left on around it.
    void beginCasting() const;
    void beginCasting(const PixelRect& region) const;
    // Binds the framebuffer and viewport as they are: casters drawn now add to what is there.
    void continueCasting() const;
    // The same depth as `other` (of the same size) everywhere.
    void copyFrom(const ShadowMap& other) const;
    void bindTexture(GLenum unit) const;

  private:
    const GlApi& gl_;
    int size_;
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
};

}  // namespace regolith::render
