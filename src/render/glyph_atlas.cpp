// Shelf packing into a texture that doubles its height when full, up to kMaxHeight.
#include "render/glyph_atlas.h"

#include <algorithm>

namespace regolith::render {

namespace {

// Rasterises a glyph on its first request, copies it into a CPU image and remembers its place, so
// later requests are a map lookup. Packing only widens a range of dirty rows; upload() sends that
// range, or the complete image when the height has changed. A frame therefore runs beginFrame(),
// then the glyph requests, then upload(), then bind(). When no room is left the request returns
// null and the atlas is emptied at the next beginFrame(), so places already handed out in the
// frame stay good.
constexpr int kGap = 1;  // empty texels between glyphs so that filtering never bleeds

// Font from bit 48, size in bits 32 to 47, glyph in the low 32: font 1, size 16, glyph 5 gives
// 0x0001001000000005. Size 0 marks a distance field, which is why coverage() clamps its sizes to
// at least 1.
std::uint64_t keyOf(int fontId, int glyph, int pixelSize) {
    return (static_cast<std::uint64_t>(fontId) << 48) |
           (static_cast<std::uint64_t>(pixelSize) << 32) | static_cast<std::uint32_t>(glyph);
}

}  // namespace

GlyphAtlas::GlyphAtlas() {
    clear();
}
GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::clear() {
    glyphs_.clear();
    height_ = 256;
    pixels_.assign(static_cast<std::size_t>(kWidth * height_), 0);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    dirtyBegin_ = 0;
    // All rows count as changed, since a texture already 256 rows high is kept and still holds the
    // old glyphs.
    dirtyEnd_ = height_;
    overflowed_ = false;
    ++clears_;
}

void GlyphAtlas::beginFrame() {
    if (overflowed_) clear();
}

const AtlasGlyph* GlyphAtlas::coverage(const Font& font, int fontId, int glyph, int pixelSize) {
    return find(font, fontId, glyph, std::clamp(pixelSize, 1, 512));
}

const AtlasGlyph* GlyphAtlas::distanceField(const Font& font, int fontId, int glyph) {
    return find(font, fontId, glyph, 0);
}

const AtlasGlyph* GlyphAtlas::find(const Font& font, int fontId, int glyph, int pixelSize) {
    const std::uint64_t key = keyOf(fontId, glyph, pixelSize);
    auto found = glyphs_.find(key);
    // The pointer stays valid while other glyphs are added, because unordered_map does not move
    // its elements when it rehashes; clear() ends it.
    if (found != glyphs_.end()) return &found->second;
    const bool distance = pixelSize == 0;
    const GlyphImage image =
        distance ? font.rasterizeDistanceField(glyph, kDistanceFieldSize, kDistanceFieldPadding)
                 : font.rasterize(glyph, static_cast<float>(pixelSize));
    AtlasGlyph placed;
    placed.width = image.width;
    placed.height = image.height;
    placed.left = image.left;
    placed.top = image.top;
    placed.pixelsPerEm = distance ? kDistanceFieldSize : 0.0f;
    // An image without width, such as a space, takes no room but is still cached, so it is not
    // rasterised again.
    if (image.width > 0 && !pack(image.width, image.height, placed.x, placed.y)) {
        overflowed_ = true;
        return nullptr;
    }
    for (int row = 0; row < image.height; ++row)
        std::copy_n(image.pixels.begin() + row * image.width, image.width,
                    pixels_.begin() + (placed.y + row) * kWidth + placed.x);
    if (image.height > 0) {
        dirtyBegin_ = std::min(dirtyBegin_, placed.y);
        dirtyEnd_ = std::max(dirtyEnd_, placed.y + image.height);
    }
    return &glyphs_.emplace(key, placed).first->second;
}

bool GlyphAtlas::pack(int width, int height, int& x, int& y) {
    if (width + kGap > kWidth) return false;
    // With shelfX_ at 1010, a glyph 20 wide needs 1031 texels of 1024, so a new shelf starts below
    // the tallest glyph of this one.
    if (shelfX_ + width + kGap > kWidth) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    while (shelfY_ + height + kGap > height_) {
        if (height_ * 2 > kMaxHeight) return false;
        height_ *= 2;
        // The width is fixed, so added rows go at the end and placed glyphs keep their
        // coordinates.
        pixels_.resize(static_cast<std::size_t>(kWidth * height_), 0);
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kGap;
    shelfHeight_ = std::max(shelfHeight_, height + kGap);
    return true;
}

void GlyphAtlas::upload(const GlApi& gl) {
    if (texture_ == 0) gl.GenTextures(1, &texture_);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (textureHeight_ != height_) {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, kWidth, height_, 0, GL_RED, GL_UNSIGNED_BYTE,
                      pixels_.data());
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        textureHeight_ = height_;
    } else if (dirtyEnd_ > dirtyBegin_) {
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyBegin_, kWidth, dirtyEnd_ - dirtyBegin_, GL_RED,
                         GL_UNSIGNED_BYTE, pixels_.data() + dirtyBegin_ * kWidth);
    }
    // An empty range, turned inside out so that the next glyph's min and max set both ends.
    dirtyBegin_ = height_;
    dirtyEnd_ = 0;
}

void GlyphAtlas::bind(const GlApi& gl, GLint sampler, GLint texelSize) const {
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    gl.Uniform1i(sampler, 0);
    // Uses the CPU image's height, so after growth upload() must come before this.
    gl.Uniform2f(texelSize, 1.0f / kWidth, 1.0f / static_cast<float>(height_));
}

void GlyphAtlas::releaseTexture(const GlApi& gl) {
    if (texture_ != 0) gl.DeleteTextures(1, &texture_);
    texture_ = 0;
    textureHeight_ = 0;
}

}  // namespace regolith::render
