// Greedy line breaking over coloured runs: glyphs are placed along the open line as they come;
// when one passes the box width the line is cut after its last space and the rest moves down.
#include "render/text_layout.h"

#include <algorithm>
#include <cmath>

namespace regolith::render {

namespace {

// Marks a space in advances_: it takes room on the line but does not count toward its width.
constexpr float kBlank = -1;
// Widths are sums of float advances: a text measured to fit exactly must not miss by a rounding.
constexpr float kFitSlack = 0.01f;

// Decodes one UTF-8 sequence at text[at], advancing at; malformed bytes read as U+FFFD.
char32_t nextCodepoint(std::string_view text, std::size_t& at) {
    // The caller must make sure that at is below text.size(). The lead byte sets how many
    // continuation bytes follow and gives the top bits; each of those adds six more. E2 82 AC goes
    // 0x2, 0x82, 0x20AC.
    const auto lead = static_cast<unsigned char>(text[at++]);
    int extra = 0;
    char32_t codepoint = lead;
    if (lead >= 0xF0) {
        extra = 3;
        codepoint = lead & 0x07;
    } else if (lead >= 0xE0) {
        extra = 2;
        codepoint = lead & 0x0F;
    } else if (lead >= 0xC0) {
        extra = 1;
        codepoint = lead & 0x1F;
    } else if (lead >= 0x80) {
        return 0xFFFD;
    }
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so the next call starts on it: a cut-off sequence
        // before an 'A' gives U+FFFD and then the 'A'.
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            return 0xFFFD;
        codepoint = (codepoint << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return codepoint;
}

}  // namespace

// Glyphs already in out are left alone. Line ends and break positions are indices into out, while
// advances_ starts at this layout's first glyph, hence the offset by first_. The font and out are
// held by pointer and must live until place() is done.
void TextLayout::begin(const Font& font, float pixelSize, float wrapWidth,
                       std::vector<PlacedGlyph>& out) {
    font_ = &font;
    pixelSize_ = pixelSize;
    wrapWidth_ = wrapWidth;
    out_ = &out;
    first_ = out.size();
    breakAfter_ = first_;
    pen_ = 0;
    previousGlyph_ = -1;
    lines_.clear();
    lines_.push_back({first_, first_, 0});
    advances_.clear();
}

// Pen, previous glyph and break position carry over from one call to the next, so kerning and
// words run on across a change of colour.
void TextLayout::append(std::string_view text, Color color) {
    std::vector<PlacedGlyph>& out = *out_;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t codepoint = nextCodepoint(text, at);
        if (codepoint == '\n') {
            endLine(out.size());
            continue;
        }
        const int glyph = font_->glyphIndex(codepoint);
        const float advance = font_->advance(glyph) * pixelSize_;
        float x = pen_;
        if (previousGlyph_ >= 0) x += font_->kerning(previousGlyph_, glyph) * pixelSize_;
        const bool overflows = wrapWidth_ > 0 && x + advance > wrapWidth_ + 0.01f;
        // A space may hang over the edge, since it adds nothing to the line's width. The first
        // glyph of a line stays however wide it is, otherwise a narrow box would yield empty
        // lines.
        if (overflows && codepoint != ' ' && out.size() > lines_.back().begin) {
            // Without a space on this line the cut falls before the new glyph, inside the word.
            // With glyphs 10 wide and a width of 70, the g of "abcd efgh" would end at 80: the cut
            // goes before e, which moves from 50 to 0, f to 10, and g is placed at 20.
            const std::size_t cut = breakAfter_ > lines_.back().begin ? breakAfter_ : out.size();
            wrapBefore(cut);
            x = pen_;
        }
        out.push_back({glyph, {x, 0}, color});
        advances_.push_back(codepoint == ' ' ? kBlank : advance);
        pen_ = x + advance;
        previousGlyph_ = glyph;
        if (codepoint == ' ') breakAfter_ = out.size();
    }
}

// Closes the open line before glyph end and opens an empty one there. Trailing spaces are left out
// of the width, so they do not push centred or right-aligned text aside.
void TextLayout::endLine(std::size_t end) {
    Line& line = lines_.back();
    line.end = end;
    line.width = 0;
    for (std::size_t i = line.begin; i < end; ++i) {
        const float advance = advances_[i - first_];
        if (advance != kBlank) line.width = std::max(line.width, (*out_)[i].pen.x + advance);
    }
    // The reference line may dangle after this push, so it must not be used below.
    lines_.push_back({end, end, 0});
    breakAfter_ = end;
    pen_ = 0;
    previousGlyph_ = -1;
}

void TextLayout::wrapBefore(std::size_t next) {
    std::vector<PlacedGlyph>& out = *out_;
    endLine(next);
    // Nothing moves down, and endLine() has already put the pen back at 0.
    if (next == out.size()) return;
    const float shift = out[next].pen.x;
    for (std::size_t i = next; i < out.size(); ++i) out[i].pen.x -= shift;
    // endLine() reset the pen and the previous glyph; they now have to continue after the glyphs
    // that moved.
    pen_ = out.back().pen.x + font_->advance(out.back().glyph) * pixelSize_;
    previousGlyph_ = out.back().glyph;
}

Vec2 TextLayout::place(const TextBox& box) {
    std::vector<PlacedGlyph>& out = *out_;
    lines_.back().end = out.size();
    endLine(out.size());
    lines_.pop_back();  // endLine opened one more
    const float lineHeight = font_->lineHeight() * pixelSize_;
    const float ascent = font_->ascent() * pixelSize_;
    const float descent = font_->descent() * pixelSize_;
    const auto lineCount = static_cast<float>(lines_.size());
    // descent counts as negative below the baseline. With ascent 20, descent -5, line height 30
    // and two lines the block is 25 + 30 = 55 high. In a box from 0 to 100 the first baseline is
    // then 80 at the top, 57.5 in the middle and 35 at the bottom, and the second lies 30 lower.
    // Empty text still has one line.
    const float blockHeight = ascent - descent + (lineCount - 1) * lineHeight;
    float baseline = box.y + box.height - ascent;
    if (box.verticalAlign == VerticalAlign::Middle)
        baseline = box.y + (box.height + blockHeight) / 2 - ascent;
    else if (box.verticalAlign == VerticalAlign::Bottom)
        baseline = box.y - descent + (lineCount - 1) * lineHeight;
    float widest = 0;
    for (const Line& line : lines_) {
        float left = box.x;
        // A line wider than the box sticks out evenly on both sides when centred, and to the left
        // when right-aligned.
        if (box.align == HorizontalAlign::Center) left += (box.width - line.width) / 2;
        if (box.align == HorizontalAlign::Right) left += box.width - line.width;
        for (std::size_t i = line.begin; i < line.end; ++i) out[i].pen += Vec2{left, baseline};
        widest = std::max(widest, line.width);
        baseline -= lineHeight;
    }
    return {widest, blockHeight};
}

Vec2 TextLayout::layout(const Font& font, const UiText& text, std::vector<PlacedGlyph>& out) {
    return layout(font, text.runs, text.color, TextBox::of(text), out);
}

Vec2 TextLayout::layout(const Font& font, const std::vector<TextRun>& runs, Color color,
                        const TextBox& box, std::vector<PlacedGlyph>& out) {
    // A wrap width of 0 tells append() not to wrap.
    begin(font, box.pixelSize, box.wrap ? box.width : 0, out);
    for (const TextRun& run : runs) append(run.text, run.color.value_or(color));
    return place(box);
}

Vec2 TextLayout::layout(const Font& font, std::string_view text, Color color, const TextBox& box,
                        std::vector<PlacedGlyph>& out) {
    begin(font, box.pixelSize, box.wrap ? box.width : 0, out);
    append(text, color);
    return place(box);
}

// The box has no height and keeps its default alignment; these move the pens but not the returned
// size.
Vec2 TextLayout::measure(const Font& font, std::string_view text, float pixelSize,
                         float wrapWidth) {
    scratch_.clear();
    TextBox box;
    box.width = wrapWidth;
    box.pixelSize = pixelSize;
    box.wrap = wrapWidth > 0;
    return layout(font, text, Color{1, 1, 1, 1}, box, scratch_);
}

int TextLayout::drawnPixelSize(const Font& font, const UiText& text) {
    const int own = std::max(1, static_cast<int>(std::lround(text.pixelSize)));
    // Text that does not shrink to fit may still drop back to the size it was grown from. A
    // grownFrom of 0 means there is no such size, and the text keeps its own.
    const int smallest = text.shrinkToFit ? 1 : static_cast<int>(std::lround(text.grownFrom));
    if (smallest <= 0 || smallest >= own) return own;
    TextBox box = TextBox::of(text);
    auto fits = [&](int pixelSize) {
        box.pixelSize = static_cast<float>(pixelSize);
        scratch_.clear();
        const Vec2 block = layout(font, text.runs, text.color, box, scratch_);
        return block.x <= box.width + kFitSlack && block.y <= box.height + kFitSlack;
    };
    if (fits(own)) return own;
    // Larger text is never narrower or shorter, so the sizes that fit are the ones below some
    // size: halve the range to it, a handful of layouts for a label that overflows.
    int low = smallest, high = own - 1;
    while (low < high) {
        // Rounded up, so that low = middle always makes progress, as with 10 and 11. If 9 is the
        // largest size that fits, the range 1 to 23 tries 12, 6, 9 and 10 and ends at 9.
        const int middle = (low + high + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    // When no size tried fits, this is smallest, which is returned untested.
    return low;
}

}  // namespace regolith::render
