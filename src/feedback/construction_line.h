// ConstructionLine: the HUD's line of what is being built: the building's name and its bricks
// shown of its total, as a bar and as numbers; the next building's as soon as one opens, and
// "City complete" once every building stands. Counts the bricks a few times a second, not every
// frame. Listens to nothing, raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui_image.h"
#include "platform/ui_label.h"

namespace regolith {

class Registry;

class ConstructionLine : public Component {
  public:
    void onUpdate() override;

  private:
    friend void registerFeedback(Registry&);

    void refresh();

    Ref<UiLabel> _name;
    Ref<UiImage> _bar;
    Ref<UiLabel> _count;
    float refreshSeconds = 0.25f;

    float untilRefresh_ = 0;
};

}  // namespace regolith
