// A dig brick of the quarry: when the digging truck ("DigTruck") touches it, it raises
// OnBrickDisabled and then deactivates its own object, so subscribers see the brick still active.
// Listens to contact begins; raises DisbaledDigBricks::OnBrickDisabled (static).
#pragma once

#include "platform/component.h"
#include "platform/event.h"

namespace regolith {

class DisbaledDigBricks : public Component {
  public:
    static inline Event<> OnBrickDisabled;

    void DisableDigBricks();

    void onContactBegin(SceneObject& other) override;
};

}  // namespace regolith
