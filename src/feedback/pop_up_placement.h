// PopUpPlacement: on a floating "+" number, where it appears. A number is cloned at the digging
// truck's feet; this lifts it above the truck, and further up while it would show under the HUD
// (a button, a panel, a label's plate), so that the player sees every one of them. Acts once, as
// the clone is created. Listens to nothing, raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace regolith {

class Registry;

class PopUpPlacement : public Component {
  public:
    void onCreate() override;

  private:
    friend void registerFeedback(Registry&);

    float lift = 3;      // above the truck's feet, in scene units
    float highest = 40;  // the most it is lifted to clear the HUD
    float margin = 24;   // screen pixels kept clear above and below it
};

}  // namespace regolith
