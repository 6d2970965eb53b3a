// Marks the root of a screen canvas: its subtree is laid out over the whole screen, scaled from
// a reference resolution to the screen size that the UiSystem holds. Listens to nothing, raises
// nothing; enabled canvases are listed so that the UiSystem finds them without walking the scene.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/ui_part.h"

namespace regolith {

class Registry;
template <class E>
struct EnumNames;

// MatchWidthOrHeight blends the width and height ratios by matchWidthOrHeight, so on a screen of
// another shape the reference area overflows one way. Expand takes the smaller ratio: the whole
// reference area always lies on the screen, and the screen's extra length along one axis becomes
// room between the edges' anchors.
enum class UiScreenMatch { MatchWidthOrHeight, Expand };

template <>
struct EnumNames<UiScreenMatch> {
    static constexpr std::array<std::pair<UiScreenMatch, const char*>, 2> names{{
        {UiScreenMatch::MatchWidthOrHeight, "MatchWidthOrHeight"},
        {UiScreenMatch::Expand, "Expand"},
    }};
};

class UiCanvas : public UiPart {
  public:
    ~UiCanvas() override;
    void onCreate() override;
    // A canvas shown or hidden changes what is drawn wherever it is.
    void onEnable() override { reshaped(); }
    void onDisable() override { reshaped(); }

    // Reference pixels to screen pixels. MatchWidthOrHeight: the width and height ratios blended
    // in log space, 0 = width only, 1 = height only. Expand: the smaller ratio.
    float scaleFor(Vec2 screenSize) const;
    float scaleFactor() const { return scaleFor(screenSize()); }
    Vec2 screenSize() const;  // of the UiSystem driving this canvas's engine

    Vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vec2 resolution) {
        if (resolution == referenceResolution_) return;
        referenceResolution_ = resolution;
        placeChanged();
    }
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void setMatchWidthOrHeight(float match);
    UiScreenMatch screenMatchMode() const { return screenMatchMode_; }
    void setScreenMatchMode(UiScreenMatch mode) {
        if (mode == screenMatchMode_) return;
        screenMatchMode_ = mode;
        placeChanged();
    }

    // Every canvas that has been created and not yet destroyed, in any scene, active or not.
    static const std::vector<UiCanvas*>& created();

  private:
    friend void registerUi(Registry&);

    Vec2 referenceResolution_{1080, 1920};
    float matchWidthOrHeight_ = 0.5f;
    UiScreenMatch screenMatchMode_ = UiScreenMatch::MatchWidthOrHeight;
};

}  // namespace regolith
