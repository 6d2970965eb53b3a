#include "digging/digging_place_parent_way_points.h"

#include "digging/general_digging_parent.h"

namespace regolith {

Ref<SceneObject> DiggingPlaceParentWayPoints::GetChildObject(Ref<SceneObject> /*currentChild*/) {
    const SceneObject& place = object();
    const int rows = static_cast<int>(place.childCount());
    if (rows == 0) return nullptr;
    // Only a finished place on the last layer is asked again (no later layer takes over): with
    // fewer than eight rows it would be read past its last row, so it starts over.
    if (index >= rows) index = 0;
    Ref<SceneObject> result = &place.child(static_cast<std::size_t>(index));
    const GeneralDiggingParent& owner = *generalDiggingParent;
    const bool onLastTwoLayers = owner.Index() >= static_cast<int>(owner.Child().size()) - 2;
    if (onLastTwoLayers && index >= kWrapRow) {
        index = 0;
    } else {
        ++index;
    }
    return result;
}

}  // namespace regolith
