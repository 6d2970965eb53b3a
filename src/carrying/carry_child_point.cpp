/*
 * Leaves finding the following point to nextRoutePoint(), with this object as the route.
 */
#include "carrying/carry_child_point.h"

#include "carrying/route_points.h"

namespace regolith {

Ref<SceneObject> CarryChildPoint::GetChildObjectForMoving(Ref<SceneObject> currentChild) const {
    return nextRoutePoint(object(), currentChild);
}

}  // namespace regolith
