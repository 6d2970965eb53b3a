// The base of the UI parts that decide what a screen canvas draws (UiCanvas, UiRect, UiImage,
// UiLabel): it tells the UI layout that keeps them (ui_layout.h) when they change, so that a
// frame with no change reads last frame's layout and a change of one part costs that one place.
// A part shown or hidden under a canvas (its object or one above it activated, made or
// destroyed) asks for the whole layout anew.
#pragma once

#include <cstdint>

#include "platform/component.h"

namespace regolith {

class Registry;
class SceneObject;
class UiLayout;

class UiPart : public Component {
  public:
    ~UiPart() override;
    void onEnable() override;
    void onDisable() override;

    // Counts parts shown or hidden under a laid-out canvas in the whole program so far.
    static std::uint64_t reshapes();
    // Something on `object` shown or hidden; a widget too, which is no part but is among what
    // the layout holds.
    static void shownOrHiddenAt(const SceneObject& object);

  protected:
    // A field that changes what the part draws changed, or one that changes where it or
    // what lies inside it goes (`placeChanged`).
    void drawingChanged() const;
    void placeChanged() const;

    // Shown or hidden: a new layout if it lies under a laid-out canvas; `reshaped` in any case.
    void reshape() const;
    static void reshaped();

  private:
    friend class UiLayout;
    friend void registerUi(Registry&);

    // Bookkeeping of the layout, which holds its parts as const.
    mutable UiLayout* layout_ = nullptr;  // the layout listing it, and its node there
    mutable std::uint32_t node_ = 0;
};

}  // namespace regolith
