// StoryTap: the intro listens to the player. A finger that comes down anywhere but on a control
// (the contract's signing button, a notice's OK) hurries the typewriter: the first tap shows the
// rest of the line, the next one goes on to the city view. Listens to the frame's touches; raises
// nothing.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace regolith {

class Registry;
class TextWriter;

class StoryTap : public Component {
  public:
    void onUpdate() override;

  private:
    friend void registerScenes(Registry&);

    bool onControl(int touch) const;

    Ref<TextWriter> textWriter;
};

}  // namespace regolith
