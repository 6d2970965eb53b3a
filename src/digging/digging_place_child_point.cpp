#include "digging/digging_place_child_point.h"

namespace regolith {

Ref<SceneObject> DiggingPlaceChildPoint::GetChildComponent(Ref<SceneObject> currentPoint) const {
    const SceneObject& row = object();
    if (row.childCount() == 0) return nullptr;
    SceneObject* current = currentPoint.get();
    if (!current) return &row.child(0);
    // A point of a longer row has a sibling position past this row's end: start this row over
    // rather than read beyond it.
    std::size_t next = current->siblingIndex() + 1;
    if (next >= row.childCount()) next = 0;
    return &row.child(next);
}

}  // namespace regolith
