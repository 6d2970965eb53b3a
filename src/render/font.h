// One TrueType font read with stb_truetype: glyph lookup, metrics in em units, kerning, and
// glyph images (plain coverage at a pixel size, or a signed distance field for scaled text).
// Glyph indices and advances are cached, so laying out text asks the font file little.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace regolith::render {

struct GlyphImage {
    int width = 0, height = 0;
    int left = 0, top = 0;  // offset from the pen on the baseline to the top-left, y down
    std::vector<std::uint8_t> pixels;  // width * height, one byte each, rows top first
};

class Font {
  public:
    // Throws std::runtime_error naming the file when it cannot be read or is not a font.
    explicit Font(const std::filesystem::path& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Em fractions: the ascent is above the baseline (positive), the descent below (negative).
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    // 0 (the font's "missing" box) for a codepoint it does not have.
    int glyphIndex(char32_t codepoint) const;
    float advance(int glyph) const;  // em fraction
    float kerning(int left, int right) const;

    GlyphImage rasterize(int glyph, float pixelSize) const;
    // 128 on the outline, rising inward by kSdfStep per pixel, with padding pixels around.
    GlyphImage rasterizeDistanceField(int glyph, float pixelSize, int padding) const;
    static constexpr float kSdfOnEdge = 128;
    static constexpr float kSdfStep = 16;

  private:
    struct Glyph {
        int index;
        float advance;
    };
    const Glyph& glyph(char32_t codepoint) const;

    struct Stb;
    std::unique_ptr<Stb> stb_;
    float emScale_ = 0;  // font units to em fractions
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    mutable std::unordered_map<char32_t, Glyph> glyphs_;
    mutable std::unordered_map<int, float> advances_;
};

}  // namespace regolith::render
