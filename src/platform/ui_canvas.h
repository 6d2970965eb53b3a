// Marks the root of a screen canvas: its subtree is laid out over the whole screen, scaled from
// a reference resolution to the screen size that the UiSystem holds. Listens to nothing, raises
// nothing; enabled canvases are listed so that the UiSystem finds them without walking the scene.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace regolith {

class Registry;

class UiCanvas : public Component {
  public:
    ~UiCanvas() override;
    void onCreate() override;

    // Reference pixels to screen pixels: the width and height ratios blended in log space,
    // 0 = width only, 1 = height only.
    float scaleFor(Vec2 screenSize) const;
    float scaleFactor() const { return scaleFor(screenSize()); }
    Vec2 screenSize() const;  // of the UiSystem driving this canvas's engine

    Vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vec2 resolution) { referenceResolution_ = resolution; }
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void setMatchWidthOrHeight(float match);

    // Every canvas that has been created and not yet destroyed, in any scene, active or not.
    static const std::vector<UiCanvas*>& created();

  private:
    friend void registerUi(Registry&);

    Vec2 referenceResolution_{1080, 1920};
    float matchWidthOrHeight_ = 0.5f;
};

}  // namespace regolith
