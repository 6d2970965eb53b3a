// One scene object of a screen canvas as the renderer draws it: its rectangle and its UI parts.
#pragma once

#include "platform/ui_screen_rect.h"

namespace regolith {

class SceneObject;
class UiImage;
class UiLabel;
class UiWidget;

struct UiElement {
    const SceneObject* object = nullptr;
    Rect rect;        // screen pixels from the bottom-left corner
    float scale = 1;  // reference pixels to screen pixels: font sizes, corner radii, outlines
    const UiImage* image = nullptr;  // each null when the object has none; an image draws first
    const UiLabel* label = nullptr;
    const UiWidget* widget = nullptr;
    float textScale = 1;  // the player's text size, on top of `scale` for the label's font
};

}  // namespace regolith
