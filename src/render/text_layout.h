// Lays coloured runs of UTF-8 text out in a box: line breaks at '\n', word wrap at spaces
// (a word longer than the box breaks between letters), then horizontal and vertical alignment.
// Works on font metrics only, so text can be measured with no GL context.
#pragma once

#include "render/font.h"
#include "render/render_frame.h"

#include <string_view>
#include <vector>

namespace regolith::render {

struct PlacedGlyph {
    int glyph = 0;
    Vec2 pen{0, 0};  // the glyph's origin on the baseline, in pixels, y up
    Color color{1, 1, 1, 1};
};

struct TextBox {
    float x = 0, y = 0, width = 0, height = 0;
    float pixelSize = 24;
    HorizontalAlign align = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool wrap = false;

    static TextBox of(const UiText& text) {
        return {text.x,         text.y,     text.width,         text.height,
                text.pixelSize, text.align, text.verticalAlign, text.wrap};
    }
};

class TextLayout {
  public:
    // Appends the glyphs of text, laid out in its box with font, to out; returns the size of
    // the laid-out block (widest line, first ascent to last descent).
    Vec2 layout(const Font& font, const UiText& text, std::vector<PlacedGlyph>& out);
    // Runs without a colour of their own take color.
    Vec2 layout(const Font& font, const std::vector<TextRun>& runs, Color color, const TextBox& box,
                std::vector<PlacedGlyph>& out);
    Vec2 layout(const Font& font, std::string_view text, Color color, const TextBox& box,
                std::vector<PlacedGlyph>& out);
    // The block size that layout would return for text alone, wrapped when wrapWidth > 0.
    Vec2 measure(const Font& font, std::string_view text, float pixelSize, float wrapWidth = 0);
    // The whole pixel size text is drawn at: its own size, rounded; for text that shrinks to fit,
    // the largest whole size up to that at which its block fits the box (1 when none does).
    int drawnPixelSize(const Font& font, const UiText& text);

  private:
    struct Line {
        std::size_t begin = 0, end = 0;
        float width = 0;  // up to the end of its last visible glyph
    };

    void begin(const Font& font, float pixelSize, float wrapWidth, std::vector<PlacedGlyph>& out);
    void append(std::string_view text, Color color);
    void endLine(std::size_t end);
    void wrapBefore(std::size_t next);
    Vec2 place(const TextBox& box);

    const Font* font_ = nullptr;
    float pixelSize_ = 0;
    float wrapWidth_ = 0;
    std::vector<PlacedGlyph>* out_ = nullptr;
    std::size_t first_ = 0;       // this layout's first glyph in out
    std::size_t breakAfter_ = 0;  // the glyph after the last space of the open line, if any
    float pen_ = 0;
    int previousGlyph_ = -1;
    std::vector<Line> lines_;
    std::vector<float> advances_;  // per glyph of this layout, for line widths; kBlank: a space
    std::vector<PlacedGlyph> scratch_;
};

}  // namespace regolith::render
