// stb_truetype's implementation lives here, and only here.
#include "render/font.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace regolith::render {

// Defined here so that stb_truetype's types stay out of the header.
struct Font::Stb {
    std::vector<unsigned char> bytes;  // stbtt_fontinfo points into these
    stbtt_fontinfo info{};
};

Font::Font(const std::filesystem::path& file) : stb_(std::make_unique<Stb>()) {
    std::ifstream in(file, std::ios::binary);
    // A file that could not be opened yields no bytes, so the single emptiness check below covers
    // both a missing and an empty file. The bytes must stay in place afterwards, as info keeps
    // pointing into them.
    stb_->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (stb_->bytes.empty())
        throw std::runtime_error("cannot read the font " + file.string() +
                                 ": is the asset folder given to the renderer the repo's assets/?");
    const int offset = stbtt_GetFontOffsetForIndex(stb_->bytes.data(), 0);
    if (offset < 0 || stbtt_InitFont(&stb_->info, stb_->bytes.data(), offset) == 0)
        throw std::runtime_error(file.string() + " is not a TrueType font");
    // The scale at which one em is one pixel, which turns font units into em fractions: in a font
    // of 2048 units per em, an advance of 1024 becomes 0.5.
    emScale_ = stbtt_ScaleForMappingEmToPixels(&stb_->info, 1.0f);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&stb_->info, &ascent, &descent, &lineGap);
    ascent_ = static_cast<float>(ascent) * emScale_;
    descent_ = static_cast<float>(descent) * emScale_;
    lineGap_ = static_cast<float>(lineGap) * emScale_;
}

// Defaulted here because unique_ptr needs the complete Stb to delete it.
Font::~Font() = default;

// Fills the caches although const, so simultaneous calls from several threads need a lock outside.
// The returned reference survives later insertions, because unordered_map does not move its
// elements.
const Font::Glyph& Font::glyph(char32_t codepoint) const {
    auto found = glyphs_.find(codepoint);
    if (found != glyphs_.end()) return found->second;
    const int index = stbtt_FindGlyphIndex(&stb_->info, static_cast<int>(codepoint));
    return glyphs_.emplace(codepoint, Glyph{index, advance(index)}).first->second;
}

int Font::glyphIndex(char32_t codepoint) const {
    return glyph(codepoint).index;
}

// Keyed by glyph index, so codepoints that share a glyph share one entry.
float Font::advance(int glyph) const {
    auto found = advances_.find(glyph);
    if (found != advances_.end()) return found->second;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&stb_->info, glyph, &advance, &bearing);
    return advances_.emplace(glyph, static_cast<float>(advance) * emScale_).first->second;
}

// The order of the pair matters. The result is an em fraction to add to the left glyph's advance,
// 0 when the font has no kerning for the pair.
float Font::kerning(int left, int right) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&stb_->info, left, right)) * emScale_;
}

GlyphImage Font::rasterize(int glyph, float pixelSize) const {
    const float scale = emScale_ * pixelSize;
    GlyphImage image;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&stb_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    image.width = x1 - x0;
    image.height = y1 - y0;
    image.left = x0;
    image.top = y0;
    // A glyph without an outline, such as a space, has an empty box; a fresh image also clears the
    // offsets set above.
    if (image.width <= 0 || image.height <= 0) return GlyphImage{};
    image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
    // The second width is the row stride: rows are packed with no gap between them.
    stbtt_MakeGlyphBitmap(&stb_->info, image.pixels.data(), image.width, image.height, image.width,
                          scale, scale, glyph);
    return image;
}

GlyphImage Font::rasterizeDistanceField(int glyph, float pixelSize, int padding) const {
    GlyphImage image;
    // The returned size and offsets already include the padding. Values are clamped to a byte: two
    // pixels inside the outline give 128 + 2 * 16 = 160, and 0 is reached 8 pixels outside, so
    // padding beyond 8 adds only zeros.
    unsigned char* pixels = stbtt_GetGlyphSDF(&stb_->info, emScale_ * pixelSize, glyph, padding,
                                              static_cast<unsigned char>(kSdfOnEdge), kSdfStep,
                                              &image.width, &image.height, &image.left, &image.top);
    if (pixels == nullptr) return GlyphImage{};
    image.pixels.assign(pixels, pixels + image.width * image.height);
    // stb allocated the buffer, so its own function frees it once the pixels are copied.
    stbtt_FreeSDF(pixels, nullptr);
    return image;
}

}  // namespace regolith::render
