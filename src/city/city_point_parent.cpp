/*
 * Decides which building the trucks work on and moves that index on two events: a green point
 * handing out its last spot, or a building's bricks finishing. Callers ask here first and the
 * building controller after, since the request also sends the index out. checkIncreasing keeps one
 * building from moving the index twice.
 */
#include "city/city_point_parent.h"

#include <algorithm>

#include "city/carry_build_index_point.h"
#include "city/city_building_controller.h"
#include "city/get_child_bricks_position.h"
#include "city/global_event_manager.h"
#include "platform/engine.h"
#include "progress/player_progress.h"

namespace regolith {
namespace {

template <class Visit>
void forEachBuilding(const Visit& visit) {
    CityBuildingController* city = CityBuildingController::Instance();
    if (!city) return;
    for (const auto& entry : city->Child()) {
        SceneObject* building = entry.get();
        if (!building) continue;  // a building completed in an earlier run
        if (auto* bricks = building->getComponent<GetChildBricksPosition>()) visit(*bricks);
    }
}

}  // namespace

void CityPointParent::onCreate() {
    index = std::clamp(PlayerProgress::of(*this).building, 0, BuildingCount());
    checkIncreasing = 0;
}

void CityPointParent::onStart() {
    for (SceneObject* point : object().children())
        if (auto* spots = point->getComponent<CarryBuildIndexPoint>())
            spots->OnGameObjectEntire.subscribe(
                this, &CityPointParent::CityPointParent_OnGameObjectEntire);
    forEachBuilding([this](GetChildBricksPosition& bricks) {
        bricks.OnEnablingFinished.subscribe(this,
                                            &CityPointParent::CityPointParent_OnEnablingFinished);
    });
}

void CityPointParent::onQuit() {
    for (SceneObject* point : object().children())
        if (auto* spots = point->getComponent<CarryBuildIndexPoint>())
            spots->OnGameObjectEntire.unsubscribe(
                this, &CityPointParent::CityPointParent_OnGameObjectEntire);
    forEachBuilding([this](GetChildBricksPosition& bricks) {
        bricks.OnEnablingFinished.unsubscribe(this,
                                              &CityPointParent::CityPointParent_OnEnablingFinished);
    });
}

Ref<SceneObject> CityPointParent::GetChildObjectForMoving(Ref<SceneObject> /*currentChild*/) {
    // Sent before the completeness test, so the index goes out even when no green point is
    // returned.
    GlobalEventManager::SendGetBuildingIndex(index);
    if (CityComplete()) return nullptr;
    // The children must stand in building order: index 3 gives the green point of building 3.
    return &object().child(static_cast<std::size_t>(index));
}

void CityPointParent::CityPointParent_OnGameObjectEntire() {
    // Runs while the last spot is still being handed out, so the index has moved on before the
    // asking truck gets that spot.
    advance();
    ++checkIncreasing;
}

void CityPointParent::CityPointParent_OnEnablingFinished(int finishedIndex) {
    // Buildings finish out of order when several trucks share the work; the stored number only
    // moves forward (PlayerProgress::saveBuilding).
    PlayerProgress::of(*this).saveBuilding(engine().settings(), finishedIndex);
    // From index 3, taking the last spot gives index 4 and a count of 1; when building 3 then
    // finishes, the count returns to 0 and the index stays 4. A building that finishes while the
    // count is 0 moves the index here instead.
    if (checkIncreasing != 0) {
        --checkIncreasing;
    } else {
        advance();
    }
    // Looks at the finished building's place alone: with 50 buildings, finishing number 49 raises
    // the event.
    if (finishedIndex + 1 >= BuildingCount()) OnCityComplete.raise();
}

void CityPointParent::advance() {
    // Past the last building there is nothing to build: the index stays at the building count.
    index = std::min(index + 1, BuildingCount());
}

}  // namespace regolith
