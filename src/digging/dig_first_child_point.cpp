/*
 * Advances a stored position round the route: with three points, a null argument gives 0, then
 * later calls 1, 2, 0.
 */
#include "digging/dig_first_child_point.h"

namespace regolith {

Ref<SceneObject> DigFirstChildPoint::GetChildComponent(Ref<SceneObject> currentPoint) {
    if (_child.empty()) return nullptr;
    const int last = static_cast<int>(_child.size()) - 1;
    if (!currentPoint || index >= last) {
        index = 0;
    } else {
        ++index;
    }
    return _child[static_cast<std::size_t>(index)];
}

}  // namespace regolith
