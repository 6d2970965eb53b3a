// The rectangle of a UI element, placed in its parent's rectangle (the nearest ancestor with a
// UiRect, or the whole screen at a canvas) by anchors, pivot, position and size in reference
// pixels, scaled by the canvas. Its own scale grows or shrinks it about its pivot, with everything
// drawn inside it (children, text, corners): for short animations such as a button's pop.
// Listens to nothing, raises nothing.
#pragma once

#include "platform/math.h"
#include "platform/ui_part.h"
#include "platform/ui_screen_rect.h"

namespace regolith {

class Registry;

class UiRect : public UiPart {
  public:
    // Equal anchors pin a fixed-size rectangle to a point of the parent; different anchors
    // stretch it between them, sizeDelta then adding to (or, negative, taking from) the span.
    Rect placeIn(const Rect& parent, float canvasScale) const;
    // Walks up to the canvas; without a canvas above it the whole screen at scale 1 is the parent.
    Rect screenRect() const;
    // Screen pixels per reference pixel inside this rectangle: the canvas's scale times the own
    // scales of this rectangle and those above it.
    float pixelScale() const;

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchors(Vec2 anchorMin, Vec2 anchorMax) {
        set(anchorMin_, anchorMin);
        set(anchorMax_, anchorMax);
    }
    void setPivot(Vec2 pivot) { set(pivot_, pivot); }
    void setAnchoredPosition(Vec2 position) { set(anchoredPosition_, position); }
    void setSizeDelta(Vec2 size) { set(sizeDelta_, size); }
    float scale() const { return scale_; }
    void setScale(float scale) { set(scale_, scale); }

  private:
    friend void registerUi(Registry&);

    template <class V>
    void set(V& field, const V& value) {
        if (field == value) return;
        field = value;
        placeChanged();
    }

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
    float scale_ = 1;
};

}  // namespace regolith
