// Text in the world at its object's position, turned to face the camera when drawn (floating
// income numbers). Its size is in world units. Listens to nothing, raises nothing.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace regolith {

class Registry;

class UiWorldLabel : public Component {
  public:
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    float fontSize() const { return fontSize_; }  // world units: the height of a line
    void setFontSize(float size) { fontSize_ = size; }

  private:
    friend void registerUi(Registry&);

    std::string text_;
    Color color_{1, 1, 1, 1};
    float fontSize_ = 1;
};

}  // namespace regolith
