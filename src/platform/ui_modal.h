// Marks a screen panel as modal: while its object is active, the touches belong to the UI. The
// panel covers the screen with a widget of its own, so widgets behind it get no pointer events;
// game code that reads raw touches (the touch boost, the camera) asks touchesCaptured() first and
// leaves the frame's touches alone. Listens to nothing, raises nothing.
#pragma once

#include <vector>

#include "platform/component.h"

namespace regolith {

class Scene;

class UiModal : public Component {
  public:
    ~UiModal() override;

    // True while a modal panel of the scene is active.
    static bool touchesCaptured(const Scene& scene);

    void onEnable() override;
    void onDisable() override;

  private:
    static std::vector<const UiModal*>& open();
};

}  // namespace regolith
