// Hands out the places of a building's bricks (its children, in order) to flying bricks as they
// are sent; a claim after the last place raises OnEnablingFinished with the building's index and
// starts over at place 0. Learns its index from the city controller before its first frame.
// Raises, per object, OnEnablingFinished(int building index).
#pragma once

#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"

namespace regolith {

class Registry;

class GetChildBricksPosition : public Component {
  public:
    Event<int> OnEnablingFinished;

    // The place to claim now; PositioChild() must follow at once.
    int PositionIndex();
    // The world position of that place; moves on to the next place.
    Vec3 PositioChild();

    int Index() const { return index; }

    void onStart() override;

  private:
    friend void registerCity(Registry&);

    int positionIndex = 0;
    int index = 0;
};

}  // namespace regolith
