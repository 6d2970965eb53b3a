// An upgrade button's three price labels (its disabled, pressed and not-pressed looks) and what
// each last showed. Private to economy/.
#pragma once

#include "economy/shown_number.h"

namespace regolith {

struct PriceLabels {
    ShownNumber disabled, pressed, notPressed;

    void write(const Ref<UiLabel>& disabledLabel, const Ref<UiLabel>& pressedLabel,
               const Ref<UiLabel>& notPressedLabel, float price) {
        disabled.write(disabledLabel, " ", price);
        pressed.write(pressedLabel, " ", price);
        notPressed.write(notPressedLabel, " ", price);
    }
};

}  // namespace regolith
