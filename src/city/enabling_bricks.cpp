/*
 * Shows bricks by index and counts truck trips against the loads needed, raising an event when
 * either is complete.
 */
#include "city/enabling_bricks.h"

#include <cmath>

namespace regolith {

Ref<SceneObject> EnablingBricks::EnableChildObject(int index) {
    SceneObject& brick = object().child(static_cast<std::size_t>(index));
    child = &brick;
    brick.setActive(true);
    if (index < static_cast<int>(object().childCount()) - 1) return child;
    OnEnablingFinished.raise();
    object().setActive(false);
    return child;
}

void EnablingBricks::IncreaseAndCheckTruckCount() {
    ++truckCount;
    // Float division keeps the remainder for ceil: 139 bricks / 138 is about 1.007, so 2 loads.
    const float loads =
        static_cast<float>(object().childCount()) / static_cast<float>(kBricksPerLoad);
    truckCountMaxInt = static_cast<int>(std::ceil(loads));
    if (truckCount < truckCountMaxInt) return;
    OnCountTruckIsFull.raise();
    truckCount = 0;
}

}  // namespace regolith
