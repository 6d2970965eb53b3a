// Line breaking, alignment and colour runs, on the shipped font's real metrics.
#include "render/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace regolith::render {
namespace {

const Color kWhite{1, 1, 1, 1};
const Color kGold{1, 0.8f, 0.2f, 1};

class TextLayoutTest : public ::testing::Test {
  protected:
    // Loaded at first use and then shared by the tests in this run, so the file is read once.
    // Should the constructor throw, the next call tries again.
    static const Font& font() {
        static const Font regular(std::filesystem::path(REGOLITH_ASSET_DIR) / "fonts" /
                                  "DejaVuSans.ttf");
        return regular;
    }

    // White is the base colour, and size_ holds the block size of the latest call, so read it
    // before laying out another text.
    std::vector<PlacedGlyph> lay(std::string_view text, TextBox box) {
        std::vector<PlacedGlyph> glyphs;
        size_ = layout_.layout(font(), text, kWhite, box, glyphs);
        return glyphs;
    }

    // The distinct baselines, top line first.
    static std::vector<float> baselines(const std::vector<PlacedGlyph>& glyphs) {
        // Comparing with the last line found is enough because glyphs come line by line, and exact
        // equality works because those of one line share the same pen.y. An empty line has no
        // glyphs and so gives no baseline.
        std::vector<float> lines;
        for (const PlacedGlyph& glyph : glyphs)
            if (lines.empty() || glyph.pen.y != lines.back()) lines.push_back(glyph.pen.y);
        return lines;
    }

    // Measured at 20 pixels, the same size box() sets, so the result can be used directly as a box
    // width.
    float width(std::string_view text) { return layout_.measure(font(), text, 20).x; }

    // The left edge is at 10, not 0, so that a layout ignoring the box's x is noticed.
    static TextBox box(float width, bool wrap = true) {
        TextBox box;
        box.x = 10;
        box.y = 0;
        box.width = width;
        box.height = 200;
        box.pixelSize = 20;
        box.wrap = wrap;
        return box;
    }

    TextLayout layout_;
    Vec2 size_{0, 0};
};

TEST_F(TextLayoutTest, WrapsAtTheLastSpaceThatFits) {
    // The extra pixel keeps float rounding from deciding whether the second word fits.
    const float fits = width("aaa bbb") + 1;
    const auto glyphs = lay("aaa bbb ccc", box(fits));
    // Spaces get glyphs too: 0 to 2 are the a's, 3 a space, 4 to 6 the b's, 7 a space and 8 to 10
    // the c's. Glyph 6 therefore ends the second word and glyph 8 starts the third.
    ASSERT_EQ(glyphs.size(), 11u);
    EXPECT_EQ(baselines(glyphs).size(), 2u);
    EXPECT_EQ(glyphs[6].pen.y, glyphs[0].pen.y) << "the second word stays on the first line";
    EXPECT_LT(glyphs[8].pen.y, glyphs[0].pen.y) << "the third word moves down";
    EXPECT_FLOAT_EQ(glyphs[8].pen.x, 10) << "and starts at the left edge";
    EXPECT_NEAR(size_.x, width("aaa bbb"), 0.01f) << "the trailing space is not counted";
}

TEST_F(TextLayoutTest, BreaksAWordTooLongForTheBoxBetweenLetters) {
    // Three letters fit on a line, so the eight break as 3, 3 and 2.
    const float narrow = width("mmm") + 1;
    const auto glyphs = lay("mmmmmmmm", box(narrow));
    EXPECT_EQ(baselines(glyphs).size(), 3u);
    for (const PlacedGlyph& glyph : glyphs) EXPECT_LT(glyph.pen.x - 10, narrow);
}

TEST_F(TextLayoutTest, NewlinesBreakAndUnwrappedTextOtherwiseRunsOn) {
    EXPECT_EQ(baselines(lay("one two three four", box(30, false))).size(), 1u);
    const auto glyphs = lay("one\ntwo\n\nfour", box(500));
    const auto lines = baselines(glyphs);
    // Four lines of text give three baselines, since the empty one has no glyph; it shows up as a
    // double gap before the last.
    ASSERT_EQ(lines.size(), 3u);
    const float lineHeight = font().lineHeight() * 20;
    EXPECT_NEAR(lines[0] - lines[1], lineHeight, 0.01f);
    EXPECT_NEAR(lines[1] - lines[2], 2 * lineHeight, 0.01f) << "the empty line keeps its place";
}

struct AlignCase {
    const char* name;
    HorizontalAlign align;
    VerticalAlign verticalAlign;
    float leftFraction;  // where the line starts in the slack: 0 left, 0.5 centred, 1 right
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << c.name;
}

class TextAlignTest : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, PlacesTheBlockInItsBox) {
    TextBox aligned = box(300);
    aligned.y = 50;
    aligned.height = 100;
    aligned.align = GetParam().align;
    aligned.verticalAlign = GetParam().verticalAlign;
    const float lineWidth = width("Hello");
    // The trailing spaces must not count towards the line's width. With a word 50 wide the slack
    // is 250, so the centred line starts at 10 + 125 = 135.
    const auto glyphs = lay("Hello  ", aligned);
    EXPECT_NEAR(glyphs.front().pen.x, 10 + GetParam().leftFraction * (300 - lineWidth), 0.01f);
    const float ascent = font().ascent() * 20;
    // Descent is negative, as y runs upwards, so adding it to the baseline gives the bottom of the
    // line. The box spans y 50 to 150, with its middle at 100.
    const float descent = font().descent() * 20;
    const float top = glyphs.front().pen.y + ascent;
    const float bottom = glyphs.front().pen.y + descent;
    switch (GetParam().verticalAlign) {
        case VerticalAlign::Top:
            EXPECT_NEAR(top, 150, 0.01f);
            break;
        case VerticalAlign::Middle:
            EXPECT_NEAR((top + bottom) / 2, 100, 0.01f);
            break;
        case VerticalAlign::Bottom:
            EXPECT_NEAR(bottom, 50, 0.01f);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextAlignTest,
    ::testing::Values(AlignCase{"LeftTop", HorizontalAlign::Left, VerticalAlign::Top, 0},
                      AlignCase{"CenterMiddle", HorizontalAlign::Center, VerticalAlign::Middle,
                                0.5f},
                      AlignCase{"RightBottom", HorizontalAlign::Right, VerticalAlign::Bottom, 1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(TextLayoutTest, RunsKeepTheirColoursAcrossAWrap) {
    // The first run fills glyphs 0 to 4 with its space, the second 5 to 15. A run without a colour
    // takes the base white, and the box is just wide enough for the wrap to fall inside the second
    // run.
    const std::vector<TextRun> runs = {{"gold ", kGold}, {"plain words", std::nullopt}};
    std::vector<PlacedGlyph> glyphs;
    layout_.layout(font(), runs, kWhite, box(width("gold plain") + 1), glyphs);
    ASSERT_EQ(glyphs.size(), 16u);
    EXPECT_EQ(glyphs[0].color, kGold);
    EXPECT_EQ(glyphs[4].color, kGold);
    EXPECT_EQ(glyphs[5].color, kWhite);
    EXPECT_EQ(glyphs[15].color, kWhite);
    EXPECT_EQ(baselines(glyphs).size(), 2u);
}

TEST_F(TextLayoutTest, MeasureGivesTheBlockThatLayoutFills) {
    const Vec2 measured = layout_.measure(font(), "two\nlines", 20);
    lay("two\nlines", box(500));
    EXPECT_EQ(measured, size_);
    // The first line takes ascent minus descent, and each further line adds one line height.
    EXPECT_NEAR(measured.y, (font().ascent() - font().descent() + font().lineHeight()) * 20, 0.01f);
    EXPECT_GT(width("WW"), width("ii"));
}

struct ShrinkCase {
    const char* name;
    const char* text;
    float width, height;  // the box
    bool wrap, shrink;
    float pixelSize;
    int drawn;            // 0: the largest whole size at which the block fits, found by measuring
    float grownFrom = 0;  // the label's size before the player's larger text
};

TEST_F(TextLayoutTest, ShrinkToFitAndLargerTextDrawTheLargestWholeSizeThatFitsItsBox) {
    // In the last three cases the text has grown from 40 to 48. It is drawn at 48 if that fits and
    // otherwise goes back to 40, even though the long number overflows there too; with shrinkToFit
    // the measured fit decides instead.
    const ShrinkCase cases[] = {
        {"fits: its own size, rounded", " 500", 200, 60, false, true, 40.4f, 40},
        {"a long number: narrower", " 1.234567E+15", 200, 60, false, true, 40, 0},
        {"a wrapped text: shorter", "words that wrap onto many lines", 120, 60, true, true, 30, 0},
        {"not shrinking: overflows at its size", " 1.234567E+15", 200, 60, false, false, 40, 40},
        {"nothing fits: the smallest size", "W", 0.5f, 60, false, true, 40, 1},
        {"larger text with room: its larger size", " 500", 200, 60, false, false, 48, 48, 40},
        {"larger text without room: its own size, no smaller", " 1.234567E+15", 200, 60, false,
         false, 48, 40, 40},
        {"larger text shrinking to fit: as before", " 1.234567E+15", 200, 60, false, true, 48, 0,
         40},
    };
    for (const ShrinkCase& each : cases) {
        SCOPED_TRACE(each.name);
        UiText text;
        text.runs = {{each.text, std::nullopt}};
        text.width = each.width;
        text.height = each.height;
        text.wrap = each.wrap;
        text.shrinkToFit = each.shrink;
        text.pixelSize = each.pixelSize;
        text.grownFrom = each.grownFrom;
        const int drawn = layout_.drawnPixelSize(font(), text);
        if (each.drawn != 0) {
            EXPECT_EQ(drawn, each.drawn);
            continue;
        }
        // A width of 0 measures the text unwrapped, so a label that does not wrap is tested as one
        // line.
        auto fits = [&](int size) {
            const Vec2 block = layout_.measure(font(), each.text, static_cast<float>(size),
                                               each.wrap ? each.width : 0);
            return block.x <= each.width && block.y <= each.height;
        };
        EXPECT_LT(drawn, each.pixelSize) << "it overflows at its own size";
        // Together these two pin the largest size: if 23 is drawn, 23 must fit and 24 must not.
        EXPECT_TRUE(fits(drawn)) << drawn;
        EXPECT_FALSE(fits(drawn + 1)) << drawn << ": one pixel larger fits too";
    }
}

TEST_F(TextLayoutTest, DecodesUtf8AndReplacesBrokenBytes) {
    // Two bytes, then three, then one that is never valid in UTF-8, so six bytes give three
    // glyphs.
    const auto glyphs = lay("\xC3\xA9\xE2\x82\xAC\xFF", box(500));  // e-acute, euro, stray byte
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].glyph, font().glyphIndex(U'\u00E9'));
    EXPECT_EQ(glyphs[1].glyph, font().glyphIndex(U'\u20AC'));
    EXPECT_EQ(glyphs[2].glyph, font().glyphIndex(U'\uFFFD'));
    // Index 0 is the font's missing glyph; without this check a lookup failing on both sides would
    // still compare equal.
    EXPECT_NE(glyphs[1].glyph, 0) << "the font has a euro sign";
}

TEST(Font, RefusesAMissingFileWithItsName) {
    try {
        Font missing("/nowhere/NoSuchFont.ttf");
        FAIL() << "a missing font must throw";
    } catch (const std::runtime_error& error) {
        // The message has to name the file, so that a wrong asset path can be told from the error
        // alone.
        EXPECT_NE(std::string(error.what()).find("NoSuchFont.ttf"), std::string::npos);
    }
}

}  // namespace
}  // namespace regolith::render
