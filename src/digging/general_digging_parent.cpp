#include "digging/general_digging_parent.h"

#include <algorithm>

#include "digging/digging_place_parent_way_points.h"
#include "platform/engine.h"

namespace regolith {

void GeneralDiggingParent::onCreate() {
    progress_ = &PlayerProgress::of(*this);
    // A stored layer the scene does not have (fewer places than when it was stored, or a damaged
    // store) would be read past the end of the list: dig the nearest layer there is instead.
    const int last = std::max(static_cast<int>(child.size()) - 1, 0);
    progress().layer = std::clamp(progress().layer, 0, last);
}

void GeneralDiggingParent::onStart() {
    OnDiggingIndexStarted.raise(progress().layer);
}

Ref<SceneObject> GeneralDiggingParent::GetChildPoint(Ref<SceneObject> /*currentWayPoint*/) {
    if (child.empty()) return nullptr;
    int& index = progress().layer;
    SceneObject& place = *child.at(static_cast<std::size_t>(index));
    const auto* rows = place.getComponent<DiggingPlaceParentWayPoints>();
    const bool placeFinished = rows && rows->Index() >= static_cast<int>(place.childCount());
    if (placeFinished && index < static_cast<int>(child.size()) - 1) {
        OnDiggingIndexChanged.raise(index);
        ++index;
    }
    return child.at(static_cast<std::size_t>(index));
}

void GeneralDiggingParent::onPause(bool /*paused*/) {
    store();
}

void GeneralDiggingParent::onQuit() {
    store();
}

void GeneralDiggingParent::store() {
    progress().save(engine().settings());
}

}  // namespace regolith
