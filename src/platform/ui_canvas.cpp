/*
 * Keeps a list of the living canvases and works out the factor between a canvas's reference
 * resolution and the screen. A canvas joins the list in onCreate() and leaves it in its
 * destructor, so the list owns nothing. A changed match value calls placeChanged().
 */
#include "platform/ui_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/ui_system.h"

namespace regolith {

namespace {

std::vector<UiCanvas*>& createdCanvases() {
    static std::vector<UiCanvas*> canvases;
    return canvases;
}

}  // namespace

UiCanvas::~UiCanvas() {
    std::erase(createdCanvases(), this);
}

void UiCanvas::onCreate() {
    createdCanvases().push_back(this);
}

const std::vector<UiCanvas*>& UiCanvas::created() {
    return createdCanvases();
}

float UiCanvas::scaleFor(Vec2 screenSize) const {
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screenSize.x <= 0 ||
        screenSize.y <= 0)
        return 1;
    if (screenMatchMode_ == UiScreenMatch::Expand)
        return std::min(screenSize.x / referenceResolution_.x,
                        screenSize.y / referenceResolution_.y);
    // Blending logarithms makes opposite ratios cancel: width ratio 2 and height ratio 0.5 at
    // match 0.5 give 1, where a plain average gives 1.25.
    float logWidth = std::log2(screenSize.x / referenceResolution_.x);
    float logHeight = std::log2(screenSize.y / referenceResolution_.y);
    return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight_);
}

Vec2 UiCanvas::screenSize() const {
    return UiSystem::screenSizeFor(engine());
}

void UiCanvas::setMatchWidthOrHeight(float match) {
    // NaN would pass through clamp and never equal the stored value, so it becomes the midpoint.
    const float clamped = std::isnan(match) ? 0.5f : std::clamp(match, 0.0f, 1.0f);
    if (clamped == matchWidthOrHeight_) return;
    matchWidthOrHeight_ = clamped;
    placeChanged();
}

}  // namespace regolith
