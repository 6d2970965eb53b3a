// Moves its object along +x at 0.25 units per second until x reaches 0.55, then raises
// OnCitylimited on every frame for as long as it stays there and active.
// Listens to nothing; raises FollowingObject::OnCitylimited (static).
#pragma once

#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"

namespace regolith {

class Registry;

class FollowingObject : public Component {
  public:
    static Event<> OnCitylimited;

    void onUpdate() override;

  private:
    friend void registerScenes(Registry&);

    Vec3 movingPosition{0, 0, 0};
};

}  // namespace regolith
