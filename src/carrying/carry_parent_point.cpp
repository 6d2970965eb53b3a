#include "carrying/carry_parent_point.h"

namespace regolith {

Ref<SceneObject> CarryParentPoint::GetChildObjectForMoving(Ref<SceneObject> /*currentChild*/) {
    if (index >= isIndexEqual) index = 0;
    // The scene is checked at load to hold isIndexEqual routes; child() throws past the end.
    SceneObject& route = object().child(static_cast<std::size_t>(index));
    ++index;
    return &route;
}

}  // namespace regolith
