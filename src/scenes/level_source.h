// What the game manager reports to the publisher SDK as the player's level when a game starts:
// the score panel's rent level. The score panel (`UIScript`, economy/) is built on the scene
// flow, so the manager's `uIScript` reaches it as this: a scene file refers to the score panel's
// object as before, and a field set to an object without one is refused as before.
#pragma once

#include "platform/component.h"

namespace regolith {

class LevelSource : public Component {
  public:
    virtual float LeveleScore() const = 0;
};

}  // namespace regolith
