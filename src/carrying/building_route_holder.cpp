#include "carrying/building_route_holder.h"

#include "city/carry_build_index_point.h"
#include "city/city_building_controller.h"
#include "city/city_point_parent.h"
#include "city/get_child_bricks_position.h"
#include "platform/engine.h"
#include "progress/player_progress.h"

namespace regolith {

void BuildingRouteHolder::onCreate() {
    index = PlayerProgress::of(*this).building;
    checkIncreasing = 0;
}

Ref<SceneObject> BuildingRouteHolder::GetChildObjectForMoving(Ref<SceneObject> /*currentChild*/) {
    const int count = static_cast<int>(object().childCount());
    // A stored index below 0 cannot name a route either: both ends start over at the first.
    if (index > count - 1 || index < 0) index = 0;
    if (count == 0) return nullptr;
    return &object().child(static_cast<std::size_t>(index));
}

// The green points' events, then the buildings', each in their order. The buildings completed
// before the scene loaded are empty entries of the city's list and raise nothing: passed over.
template <class Visit>
void BuildingRouteHolder::forEachEvent(const Visit& visit) {
    if (const CityPointParent* greenPoints = pointParent.get())
        for (SceneObject* greenPoint : greenPoints->object().children())
            if (auto* spots = greenPoint->getComponent<CarryBuildIndexPoint>())
                visit(spots->OnGameObjectEntire,
                      &BuildingRouteHolder::BlackFirstMovingPoints_OnGameObjectEntire);
    if (CityBuildingController* city = CityBuildingController::Instance())
        for (const Ref<SceneObject>& building : city->Child())
            if (SceneObject* found = building.get())
                if (auto* positions = found->getComponent<GetChildBricksPosition>())
                    visit(positions->OnEnablingFinished,
                          &BuildingRouteHolder::CityPointParent_OnEnablingFinished);
}

void BuildingRouteHolder::onStart() {
    forEachEvent([this](auto& event, auto handler) { event.subscribe(this, handler); });
}

void BuildingRouteHolder::onQuit() {
    forEachEvent([this](auto& event, auto handler) { event.unsubscribe(this, handler); });
}

void BuildingRouteHolder::BlackFirstMovingPoints_OnGameObjectEntire() {
    ++index;
    ++checkIncreasing;
}

void BuildingRouteHolder::CityPointParent_OnEnablingFinished(int /*index*/) {
    if (checkIncreasing != 0) {
        --checkIncreasing;
    } else {
        ++index;
    }
}

}  // namespace regolith
