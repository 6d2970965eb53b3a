// What the carrying trucks' routes share: the rule by which a route hands out its next point, and
// checked access to the component a route point must carry.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

// The first point when none is given, else the point whose sibling position follows the given
// one's, wrapping to the first after the last. `current` may be a point of another route of the
// same kind (a truck changing routes passes the last target of its previous one): a position at
// or past this route's last point starts it over. Empty when the route has no points.
Ref<SceneObject> nextRoutePoint(const SceneObject& route, const Ref<SceneObject>& current);

// The component of type T on a route object. The scene is checked at load for it; should it go
// missing later the step that asked throws, and the engine reports it, rather than read nothing.
template <class T>
T& routePart(const Ref<SceneObject>& point, const char* typeName) {
    T* found = point->getComponent<T>();
    if (!found) throw std::runtime_error("'" + point->name() + "' has no " + typeName);
    return *found;
}

}  // namespace regolith
