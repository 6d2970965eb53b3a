#include "platform/ui_part.h"

#include "platform/scene_object.h"
#include "platform/ui_canvas.h"
#include "platform/ui_layout.h"

namespace regolith {

namespace {

std::uint64_t reshapeCount = 0;

}  // namespace

UiPart::~UiPart() {
    if (layout_) layout_->forget(*this, node_);
}

std::uint64_t UiPart::reshapes() {
    return reshapeCount;
}

void UiPart::onEnable() {
    reshape();
}

void UiPart::onDisable() {
    reshape();
}

void UiPart::drawingChanged() const {
    if (layout_) layout_->drawingChanged(node_);
}

void UiPart::placeChanged() const {
    if (layout_) layout_->placeChanged(node_);
}

// Parts outside every canvas (or below a hidden part of one that no layout has reached) change
// nothing drawn: pooled and world-space objects come and go every frame.
void UiPart::reshape() const {
    if (layout_) return reshaped();
    shownOrHiddenAt(object());
}

void UiPart::shownOrHiddenAt(const SceneObject& object) {
    for (const SceneObject* up = &object; up; up = up->parent())
        if (up->laidOutInUi()) return reshaped();
}

void UiPart::reshaped() {
    ++reshapeCount;
}

}  // namespace regolith
