/*
 * Passes its own object as the route to the shared nextRoutePoint rule.
 */
#include "carrying/red_child_point.h"

#include "carrying/route_points.h"

namespace regolith {

Ref<SceneObject> RedChildPoint::GetChildObjectForMoving(Ref<SceneObject> currentChild) const {
    return nextRoutePoint(object(), currentChild);
}

}  // namespace regolith
