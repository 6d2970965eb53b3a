// Packing glyph images: each once, never overlapping, growing, and starting afresh when full.
#include "render/glyph_atlas.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace regolith::render {
namespace {

// Loaded on first use and then shared by all the tests here, so the font file is read once.
const Font& font() {
    static const Font regular(std::filesystem::path(REGOLITH_ASSET_DIR) / "fonts" /
                              "DejaVuSans.ttf");
    return regular;
}

// The comparisons are strict, so images that merely touch do not overlap: with x 0 and width 10, a
// neighbour at x 10 fails 10 < 10.
bool overlap(const AtlasGlyph& a, const AtlasGlyph& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(GlyphAtlas, PacksEachGlyphOnceAndWithoutOverlap) {
    GlyphAtlas atlas;
    std::vector<AtlasGlyph> placed;
    // The range runs over 58 characters, including the punctuation between the two alphabets, and
    // two sizes make 116 images.
    for (char32_t letter = U'A'; letter <= U'z'; ++letter) {
        for (int size : {12, 30}) {
            const AtlasGlyph* glyph = atlas.coverage(font(), 0, font().glyphIndex(letter), size);
            ASSERT_NE(glyph, nullptr);
            // Copied by value, so the checks below do not depend on what later packing does to the
            // atlas's own entries.
            placed.push_back(*glyph);
        }
    }
    // This was the first request of the loop, so its place must still be that of placed[0].
    const AtlasGlyph* again = atlas.coverage(font(), 0, font().glyphIndex(U'A'), 12);
    EXPECT_EQ(again->x, placed[0].x);
    EXPECT_EQ(again->y, placed[0].y);
    EXPECT_NE(atlas.coverage(font(), 1, font().glyphIndex(U'A'), 12)->x, placed[0].x)
        << "another face is another image";
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_LE(placed[i].x + placed[i].width, GlyphAtlas::kWidth);
        EXPECT_LE(placed[i].y + placed[i].height, atlas.height());
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            ASSERT_FALSE(overlap(placed[i], placed[j])) << i << " and " << j;
    }
}

TEST(GlyphAtlas, CopiesTheImageAndKeepsTheSpaceBlank) {
    GlyphAtlas atlas;
    // A space has no ink, yet it gets an entry of width 0 rather than null, which here means the
    // atlas is full.
    EXPECT_EQ(atlas.coverage(font(), 0, font().glyphIndex(U' '), 20)->width, 0);
    const AtlasGlyph& block = *atlas.coverage(font(), 0, font().glyphIndex(U'\u2588'), 20);
    const auto& pixels = atlas.pixels();
    // Row times atlas width plus column, with one value per pixel.
    const int middle =
        (block.y + block.height / 2) * GlyphAtlas::kWidth + block.x + block.width / 2;
    EXPECT_EQ(pixels[static_cast<std::size_t>(middle)], 255) << "a full block is solid ink";
}

TEST(GlyphAtlas, GrowsThenStartsAfreshAfterAFrameThatOverflowed) {
    GlyphAtlas atlas;
    const int startHeight = atlas.height();
    const AtlasGlyph* glyph = nullptr;
    int size = 20;
    // Every size is a new image, so no request is answered from an earlier one. After the break,
    // size keeps the value that did not fit.
    for (; size < 512; ++size) {
        glyph = atlas.coverage(font(), 0, font().glyphIndex(U'\u2588'), size);
        if (glyph == nullptr) break;
    }
    ASSERT_EQ(glyph, nullptr) << "huge glyphs fill the atlas at last";
    EXPECT_EQ(atlas.height(), GlyphAtlas::kMaxHeight);
    EXPECT_GT(GlyphAtlas::kMaxHeight, startHeight);
    // The reset comes with the next frame, not at the failed request. The size refused above must
    // then fit, as the atlas is empty again.
    atlas.beginFrame();
    EXPECT_EQ(atlas.height(), startHeight);
    EXPECT_NE(atlas.coverage(font(), 0, font().glyphIndex(U'\u2588'), size), nullptr);
}

TEST(GlyphAtlas, DistanceFieldsAreMadeOnceForEverySize) {
    GlyphAtlas atlas;
    const AtlasGlyph* field = atlas.distanceField(font(), 0, font().glyphIndex(U'R'));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->pixelsPerEm, GlyphAtlas::kDistanceFieldSize);
    // Padding lies on both sides, so only a width beyond twice the padding leaves room for the
    // letter.
    EXPECT_GT(field->width, 2 * GlyphAtlas::kDistanceFieldPadding);
    // The same pointer means that the field was found again, not made a second time.
    EXPECT_EQ(atlas.distanceField(font(), 0, font().glyphIndex(U'R')), field);
}

}  // namespace
}  // namespace regolith::render
