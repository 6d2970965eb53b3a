#include "carrying/truck_carry_first_moving.h"

#include <algorithm>

namespace regolith {

Ref<SceneObject> TruckCarryFirstMoving::GetNextWayPointOfChild(
    Ref<SceneObject> currentWayPoint) const {
    const SceneObject& route = object();
    if (route.childCount() == 0) return nullptr;
    const SceneObject* current = currentWayPoint.get();
    if (!current) return &route.child(0);
    // A point from elsewhere may sit past this route's end: it counts as the last point.
    const std::size_t last = route.childCount() - 1;
    const std::size_t place = std::min(current->siblingIndex(), last);
    std::size_t next = place;
    if (_isMovingForward) next = place < last ? place + 1 : (_canLoop ? 0 : last);
    return &route.child(next);
}

}  // namespace regolith
