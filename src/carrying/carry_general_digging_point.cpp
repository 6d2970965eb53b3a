#include "carrying/carry_general_digging_point.h"

#include "digging/general_digging_parent.h"

namespace regolith {

Ref<SceneObject> CarryGeneralDiggingPoint::GetChildPoint(Ref<SceneObject> /*currentWayPoint*/) {
    index = _generalDigging->Index();
    // The scene is checked at load to hold a place for every layer the quarry can report.
    return child.at(static_cast<std::size_t>(index));
}

}  // namespace regolith
