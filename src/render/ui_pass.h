// Draws the UI on top of the scene in screen pixels, in submission order: rounded rects with
// partial fills and outlines (shaped by a distance function in the shader) and text (glyphs
// from the shared atlas). Rects and glyphs share one shader and one texture, so the whole UI
// is one draw call.
#pragma once

#include "render/font_set.h"
#include "render/glyph_atlas.h"
#include "render/quad_indices.h"
#include "render/shader_program.h"
#include "render/stream_buffer.h"
#include "render/text_layout.h"

#include <array>
#include <cstdint>
#include <vector>

namespace regolith::render {

class UiPass {
  public:
    UiPass(const GlApi& gl, const FontSet& fonts, GlyphAtlas& atlas, QuadIndices& quads);
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // Builds the quads and packs the glyphs; call before the atlas is uploaded. The quads of the
    // frame's kept items are built again only when their revision or the atlas changed.
    void prepare(const RenderFrame& frame);
    // Sends the quads when they differ from the last ones sent.
    void upload();
    void draw(int screenWidth, int screenHeight, DrawStats& stats);

  private:
    struct UiVertex {
        Vec2 position;  // screen pixels
        Vec2 local;     // rect: pixels from its centre; glyph: atlas texels
        std::array<std::uint8_t, 4> color;
        glm::vec4 shape;   // half width, half height, corner radius, outline width
        glm::vec4 params;  // fill, fill mode, 1 for a glyph, unused
        std::array<std::uint8_t, 4> outline;
    };

    void addItem(const UiItem& item);
    void addRect(const UiRect& rect);
    void addText(const UiText& text);
    void addQuad(Vec2 low, Vec2 high, Vec2 localLow, Vec2 localHigh, const UiVertex& common);

    const GlApi& gl_;
    const FontSet& fonts_;
    GlyphAtlas& atlas_;
    QuadIndices& quads_;
    StreamBuffer stream_;
    ShaderProgram program_;
    GLint inverseScreen_, atlasSampler_, atlasTexel_;
    TextLayout layout_;
    std::vector<PlacedGlyph> glyphs_;
    std::vector<UiVertex> vertices_;  // the kept items' first, then this frame's own
    std::size_t keptVertices_ = 0;
    std::uint64_t keptRevision_ = 0;  // 0: none kept
    std::uint64_t keptAtlasClears_ = 0;
    bool sent_ = false;  // vertices_ is in the buffer
};

}  // namespace regolith::render
