// A filled, optionally rounded and outlined rectangle on a screen canvas, drawn in its UiRect;
// fillAmount shows part of it (progress bars). Listens to nothing, raises nothing.
#pragma once

#include <array>
#include <utility>

#include "platform/math.h"
#include "platform/ui_part.h"

namespace regolith {

class Registry;
template <class E>
struct EnumNames;

// None draws the whole image whatever fillAmount says; Horizontal fills from the left edge;
// Radial fills clockwise from twelve o'clock.
enum class UiFillMethod { None, Horizontal, Radial };

template <>
struct EnumNames<UiFillMethod> {
    static constexpr std::array<std::pair<UiFillMethod, const char*>, 3> names{{
        {UiFillMethod::None, "None"},
        {UiFillMethod::Horizontal, "Horizontal"},
        {UiFillMethod::Radial, "Radial"},
    }};
};

class UiImage : public UiPart {
  public:
    Color color() const { return color_; }
    void setColor(Color color) { set(color_, color); }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);  // clamped to 0..1; not a number reads as 0
    UiFillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(UiFillMethod method) { set(fillMethod_, method); }
    float cornerRadius() const { return cornerRadius_; }  // reference pixels
    void setCornerRadius(float radius) { set(cornerRadius_, radius); }
    // No outline while the width is 0.
    Color outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }  // reference pixels
    void setOutline(Color color, float width) {
        set(outlineColor_, color);
        set(outlineWidth_, width);
    }

  private:
    friend void registerUi(Registry&);

    template <class V>
    void set(V& field, const V& value) {
        if (field == value) return;
        field = value;
        drawingChanged();
    }

    Color color_{1, 1, 1, 1};
    float cornerRadius_ = 0;
    float fillAmount_ = 1;
    UiFillMethod fillMethod_ = UiFillMethod::None;
    Color outlineColor_{0, 0, 0, 1};
    float outlineWidth_ = 0;
};

}  // namespace regolith
