/*
 * Bounds the fill amount before set(), where a NaN would never compare equal.
 */
#include "platform/ui_image.h"

#include <algorithm>
#include <cmath>

namespace regolith {

void UiImage::setFillAmount(float amount) {
    set(fillAmount_, std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f));
}

}  // namespace regolith
