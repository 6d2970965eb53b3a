// One single-channel texture holding every glyph image drawn so far: plain coverage glyphs at
// each UI pixel size and distance-field glyphs for world labels, packed on shelves as they are
// first asked for. The CPU copy is uploaded once per frame, only the rows that changed.
#pragma once

#include "render/font.h"
#include "render/gl_api.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace regolith::render {

struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // texels, y down from the texture's first row
    int left = 0, top = 0;                    // pixel offset from the pen, y down
    float pixelsPerEm = 0;  // distance fields only: they are made at one size and drawn at any
};

class GlyphAtlas {
  public:
    static constexpr int kWidth = 1024;
    static constexpr int kMaxHeight = 4096;
    static constexpr float kDistanceFieldSize = 48;  // em size the distance fields are made at
    static constexpr int kDistanceFieldPadding = 6;

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph's place, rasterising and packing it on first use. fontId tells fonts apart.
    // Null when the atlas is full; it then starts afresh at the next beginFrame().
    const AtlasGlyph* coverage(const Font& font, int fontId, int glyph, int pixelSize);
    const AtlasGlyph* distanceField(const Font& font, int fontId, int glyph);

    // Starts empty again if the last frame overflowed, before anything of this frame is packed.
    void beginFrame();
    // Creates or grows the texture and uploads what changed.
    void upload(const GlApi& gl);
    // Binds the texture to unit 0 and points the current program's sampler and texel-size
    // uniforms at it (glyph coordinates travel in texels).
    void bind(const GlApi& gl, GLint sampler, GLint texelSize) const;
    void releaseTexture(const GlApi& gl);

    int height() const { return height_; }
    // Times it started empty: a glyph's place found before stays good while this does.
    std::uint64_t clears() const { return clears_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  private:
    const AtlasGlyph* find(const Font& font, int fontId, int glyph, int pixelSize);
    bool pack(int width, int height, int& x, int& y);
    void clear();

    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    std::vector<std::uint8_t> pixels_;
    int height_ = 256;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyBegin_ = 0, dirtyEnd_ = 0;  // rows to upload
    bool overflowed_ = false;
    std::uint64_t clears_ = 0;
    GLuint texture_ = 0;
    int textureHeight_ = 0;
};

}  // namespace regolith::render
