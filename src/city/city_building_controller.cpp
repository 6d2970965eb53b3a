/*
 * Holds which building of the ordered list is under construction and hands it out active. Creation
 * reads the stored count and puts the finished buildings back, the start then empties their list
 * entries, and from there on the index follows the one received through GlobalEventManager.
 */
#include "city/city_building_controller.h"

#include <algorithm>

#include "city/enabler_city_object.h"
#include "city/global_event_manager.h"
#include "platform/engine.h"
#include "progress/player_progress.h"

namespace regolith {

void CityBuildingController::onCreate() {
    instance_ = this;
    // A stored count the city cannot hold (a damaged store, or a scene with fewer buildings than
    // when it was stored) is taken as the nearest it can: none built, or all of them.
    index = std::clamp(PlayerProgress::of(*this).building, 0, static_cast<int>(_child.size()));
    for (int i = 0; i < index; ++i) {
        SceneObject* building = _child[static_cast<std::size_t>(i)].get();
        if (!building) continue;
        if (auto* enabler = building->getComponent<EnablerCityObject>())
            enabler->InstantiateAllSaveObjects();
    }
}

void CityBuildingController::onStart() {
    // Entries are emptied, not erased, so places in the list keep their meaning: with a count of
    // 3, entries 0 to 2 are empty and entry 3 is under construction.
    for (int i = 0; i < index; ++i) _child[static_cast<std::size_t>(i)] = nullptr;
    GlobalEventManager::OnGetBuildingIndex.subscribe(this, &CityBuildingController::IncrementIndex);
}

void CityBuildingController::onDisable() {
    GlobalEventManager::OnGetBuildingIndex.unsubscribe(this,
                                                       &CityBuildingController::IncrementIndex);
}

Ref<SceneObject> CityBuildingController::GetChildObject(Ref<SceneObject> currentChild) {
    if (index > kLastSmallCityIndex) OnEightBlokLimit.raise();
    if (CityComplete()) return nullptr;
    SceneObject* building = _child.at(static_cast<std::size_t>(index)).get();
    if (!building) return nullptr;
    // currentChild only tells whether the caller held a building before; the one switched off and
    // on again is the one handed out.
    if (currentChild) building->setActive(false);
    building->setActive(true);
    return building;
}

int CityBuildingController::SetIndex(const SceneObject* childTransfrom) const {
    // An empty argument gives -1 instead of matching an emptied entry.
    for (std::size_t i = 0; i < _child.size(); ++i)
        if (childTransfrom && _child[i].get() == childTransfrom) return static_cast<int>(i);
    return -1;
}

void CityBuildingController::IncrementIndex(int newIndex) {
    // newIndex replaces the index and is not a step; a value equal to the list size is kept and
    // means a complete city.
    index = std::clamp(newIndex, 0, static_cast<int>(_child.size()));
}

}  // namespace regolith
