// A text label on a screen canvas, drawn in its UiRect. Its text may hold colour tags; runs()
// gives the parsed coloured runs, re-parsed only when the text has changed (by setText or by a
// scene or scenario writing the field). A label that shrinks to fit is drawn at a smaller font
// size whenever its text would not fit its rectangle at its own, the text itself untouched: the
// money and the prices grow far longer than their boxes late in a game. Listens to nothing,
// raises nothing.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/rich_text.h"
#include "platform/ui_part.h"

namespace regolith {

class Registry;
template <class E>
struct EnumNames;

enum class UiAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

template <>
struct EnumNames<UiAlignment> {
    static constexpr std::array<std::pair<UiAlignment, const char*>, 9> names{{
        {UiAlignment::TopLeft, "TopLeft"},
        {UiAlignment::Top, "Top"},
        {UiAlignment::TopRight, "TopRight"},
        {UiAlignment::Left, "Left"},
        {UiAlignment::Center, "Center"},
        {UiAlignment::Right, "Right"},
        {UiAlignment::BottomLeft, "BottomLeft"},
        {UiAlignment::Bottom, "Bottom"},
        {UiAlignment::BottomRight, "BottomRight"},
    }};
};

class UiLabel : public UiPart {
  public:
    const std::string& text() const { return text_; }
    void setText(std::string text);
    // Runs without a colour of their own take color().
    const std::vector<TextRun>& runs() const;

    float fontSize() const { return fontSize_; }  // reference pixels
    void setFontSize(float size) { set(fontSize_, size); }
    Color color() const { return color_; }
    void setColor(Color color) { set(color_, color); }
    UiAlignment alignment() const { return alignment_; }
    void setAlignment(UiAlignment alignment) { set(alignment_, alignment); }
    bool bold() const { return bold_; }
    void setBold(bool bold) { set(bold_, bold); }
    bool wrap() const { return wrap_; }
    void setWrap(bool wrap) { set(wrap_, wrap); }
    bool shrinkToFit() const { return shrinkToFit_; }
    void setShrinkToFit(bool shrink) { set(shrinkToFit_, shrink); }

  private:
    friend void registerUi(Registry&);

    template <class V>
    void set(V& field, const V& value) {
        if (field == value) return;
        field = value;
        drawingChanged();
    }

    std::string text_;
    float fontSize_ = 36;
    Color color_{1, 1, 1, 1};
    UiAlignment alignment_ = UiAlignment::TopLeft;
    bool bold_ = false;
    bool wrap_ = false;
    bool shrinkToFit_ = false;

    mutable std::string parsedText_;
    mutable std::vector<TextRun> runs_;
};

}  // namespace regolith
