/*
 * Hands back the stored reference unresolved, so callers must resolve it themselves.
 */
#include "digging/way_points.h"

namespace regolith {

Ref<SceneObject> WayPoints::GetNextWayPoints(Ref<SceneObject> /*currentWayPoint*/) const {
    return _child;
}

}  // namespace regolith
