// Draws world labels: text standing in the scene, facing the camera, scaled with distance like
// any object. Glyphs are distance fields, so one atlas image serves every size, with an
// optional outline; all labels go in one draw call per camera.
#pragma once

#include "render/camera_uniforms.h"
#include "render/font_set.h"
#include "render/glyph_atlas.h"
#include "render/quad_indices.h"
#include "render/shader_program.h"
#include "render/stream_buffer.h"
#include "render/text_layout.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace regolith::render {

class LabelPass {
  public:
    LabelPass(const GlApi& gl, const FontSet& fonts, GlyphAtlas& atlas, QuadIndices& quads);
    LabelPass(const LabelPass&) = delete;
    LabelPass& operator=(const LabelPass&) = delete;

    // Lays the labels out and packs their glyphs; call before the atlas is uploaded.
    void prepare(const std::vector<WorldLabel>& labels);
    void upload();
    void draw(const CameraState& camera, const RenderFrame& frame, DrawStats& stats);

  private:
    struct LabelVertex {
        Vec3 anchor;
        Vec2 offset;  // world units along the camera's right and up
        Vec2 uv;      // atlas texels
        std::array<std::uint8_t, 4> color;
        std::array<std::uint8_t, 4> outline;
    };

    const GlApi& gl_;
    const FontSet& fonts_;
    GlyphAtlas& atlas_;
    QuadIndices& quads_;
    StreamBuffer stream_;
    ShaderProgram program_;
    CameraUniforms camera_;
    GLint atlasSampler_, atlasTexel_;
    // The glyphs of each label of the last frame, by its place in the list (colour unused: it
    // comes from the label).
    struct LaidOut {
        std::string text;
        bool bold = false;
        std::vector<PlacedGlyph> glyphs;
    };

    TextLayout layout_;
    std::vector<LaidOut> laidOut_;
    std::vector<LabelVertex> vertices_;
};

}  // namespace regolith::render
