// A dig brick of the quarry. Raises OnBrickDisabled once for every brick the digging truck digs,
// just before the brick deactivates itself. Only the event is declared so far, because the score
// panel already listens to it; the digging subsystem fills in the rest of the component.
#pragma once

#include "platform/component.h"
#include "platform/event.h"

namespace regolith {

class DisbaledDigBricks : public Component {
  public:
    static inline Event<> OnBrickDisabled;
};

}  // namespace regolith
