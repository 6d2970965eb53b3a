/*
 * Counts spots handed out with an index that stops at the number of children.
 */
#include "city/carry_build_index_point.h"

#include <algorithm>

namespace regolith {

void CarryBuildIndexPoint::onStart() {
    index = 0;
}

Ref<SceneObject> CarryBuildIndexPoint::GetChildObjectForMoving(Ref<SceneObject> /*currentChild*/) {
    const int spots = static_cast<int>(object().childCount());
    if (spots == 0) return nullptr;
    // With three spots, the third request raises this at index 2, before the index moves to 3;
    // later requests get child 2 again.
    if (index >= spots - 1) OnGameObjectEntire.raise();
    SceneObject& spot = object().child(static_cast<std::size_t>(std::min(index, spots - 1)));
    index = std::min(index + 1, spots);
    return &spot;
}

}  // namespace regolith
