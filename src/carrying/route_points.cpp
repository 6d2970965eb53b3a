/*
 * Works from the given point's sibling position alone and never tests which route it belongs to.
 */
#include "carrying/route_points.h"

namespace regolith {

Ref<SceneObject> nextRoutePoint(const SceneObject& route, const Ref<SceneObject>& current) {
    if (route.childCount() == 0) return nullptr;
    const SceneObject* given = current.get();
    if (!given) return &route.child(0);
    // In a route of four, place 1 leads to 2, while places 3 and 6 both lead to 0.
    const std::size_t next = given->siblingIndex() + 1;
    return &route.child(next < route.childCount() ? next : 0);
}

}  // namespace regolith
