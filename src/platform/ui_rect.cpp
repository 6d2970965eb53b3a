/*
 * Finds where a UI element lies on the screen. Each query climbs the ancestors to a canvas, or to
 * the top of the scene, and then places the rectangles from the outermost inwards, multiplying
 * their scales on the way. Nothing is cached, so a changed anchor or scale shows in the next
 * query.
 */
#include "platform/ui_rect.h"

#include "platform/scene_object.h"
#include "platform/ui_canvas.h"
#include "platform/ui_system.h"

namespace regolith {

namespace {

struct Placement {
    Rect rect;
    float scale;
};

// The rectangle an object's own UiRect is placed in: its parent's, up to the canvas.
Placement parentPlacement(const SceneObject& object) {
    for (const SceneObject* up = object.parent(); up; up = up->parent()) {
        // Tested before UiRect, so an object with both counts as a canvas and fills the screen.
        if (const auto* canvas = up->getComponent<UiCanvas>()) {
            Vec2 screen = canvas->screenSize();
            return {{{0, 0}, screen}, canvas->scaleFor(screen)};
        }
        if (const auto* rect = up->getComponent<UiRect>()) {
            Placement outer = parentPlacement(*up);
            return {rect->placeIn(outer.rect, outer.scale), outer.scale * rect->scale()};
        }
    }
    return {{{0, 0}, UiSystem::screenSizeFor(object.engine())}, 1.0f};
}

}  // namespace

Rect UiRect::placeIn(const Rect& parent, float canvasScale) const {
    Vec2 cornerMin = parent.min + anchorMin_ * parent.size;
    Vec2 cornerMax = parent.min + anchorMax_ * parent.size;
    Vec2 size = cornerMax - cornerMin + sizeDelta_ * canvasScale;
    Vec2 pivotAt = cornerMin + (cornerMax - cornerMin) * pivot_ + anchoredPosition_ * canvasScale;
    // Scaling after pivotAt is fixed keeps the pivot in place. On a parent 1000 wide starting at
    // 0, with anchors and pivot 0.5, sizeDelta 100, canvas scale 2 and own scale 1.5, the pivot is
    // at 500, the width grows from 200 to 300 and the left edge is 350.
    size *= scale_;
    return {pivotAt - size * pivot_, size};
}

float UiRect::pixelScale() const {
    if (const auto* canvas = object().getComponent<UiCanvas>())
        return canvas->scaleFor(canvas->screenSize());
    return parentPlacement(object()).scale * scale_;
}

Rect UiRect::screenRect() const {
    if (const auto* canvas = object().getComponent<UiCanvas>())
        return {{0, 0}, canvas->screenSize()};
    Placement outer = parentPlacement(object());
    return placeIn(outer.rect, outer.scale);
}

}  // namespace regolith
