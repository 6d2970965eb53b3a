#include "carrying/building_route_holder.h"

#include "city/city_point_parent.h"

namespace regolith {

int BuildingRouteHolder::building() const {
    const CityPointParent* greenPoints = pointParent.get();
    return greenPoints ? greenPoints->Index() : 0;
}

int BuildingRouteHolder::CheckIncreasing() const {
    const CityPointParent* greenPoints = pointParent.get();
    return greenPoints ? greenPoints->CheckIncreasing() : 0;
}

void BuildingRouteHolder::SetCheckIncreasing(int count) {
    if (CityPointParent* greenPoints = pointParent.get()) greenPoints->SetCheckIncreasing(count);
}

Ref<SceneObject> BuildingRouteHolder::GetChildObjectForMoving(Ref<SceneObject> /*currentChild*/) {
    const int count = static_cast<int>(object().childCount());
    const int index = Index();
    // Past the last route, or before the first: both ends start over at the first.
    if (index > count - 1 || index < 0) startedOverAt_ = building();
    if (count == 0) return nullptr;
    return &object().child(static_cast<std::size_t>(Index()));
}

}  // namespace regolith
