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
#include <cstddef>
#include <cstdint>
#include <vector>

namespace regolith::render {

class UiPass {
  public:
    UiPass(const GlApi& gl, const FontSet& fonts, GlyphAtlas& atlas, QuadIndices& quads);
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // Builds the quads and packs the glyphs; call before the atlas is uploaded. The frame's kept
    // items keep their quads while their revision and the atlas stay; under a new revision an
    // item equal to the one last at its place keeps its quads too.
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

    struct Range {
        std::size_t first = 0, count = 0;
    };

    void keep(const std::vector<UiItem>& items, std::size_t kept, bool reuse);
    void addItem(const UiItem& item, std::vector<UiVertex>& out);
    void addRect(const UiRect& rect, std::vector<UiVertex>& out);
    void addText(const UiText& text, std::vector<UiVertex>& out);
    void addQuad(Vec2 low, Vec2 high, Vec2 localLow, Vec2 localHigh, const UiVertex& common,
                 std::vector<UiVertex>& out);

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
    std::vector<UiItem> keptItems_;  // as last built, each with its quads in vertices_
    std::vector<Range> keptRanges_;
    std::vector<UiVertex> fresh_;  // the next kept quads, then swapped in
    std::vector<Range> freshRanges_;
    std::uint64_t keptRevision_ = 0;  // 0: none kept
    std::uint64_t keptAtlasClears_ = 0;
    bool sent_ = false;  // vertices_ is in the buffer
};

}  // namespace regolith::render
