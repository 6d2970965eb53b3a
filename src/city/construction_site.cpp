#include "city/construction_site.h"

#include "city/building_name.h"
#include "city/city_building_controller.h"
#include "platform/scene_object.h"

namespace regolith {

bool ConstructionSite::opened(const SceneObject& building) {
    const std::size_t count = building.childCount();
    return count > 0 && building.child(count - 1).activeSelf();
}

// The earliest building still to be built is the one rising: trucks tie themselves to the
// controller's building as they choose, so those that leave first serve it, while the controller
// may already have moved on (its last unloading spot handed out) before its bricks land.
// Completed in an earlier run, a building's entry is empty.
const SceneObject* ConstructionSite::underConstruction(const CityBuildingController& city) {
    for (const Ref<SceneObject>& entry : city.Child()) {
        const SceneObject* building = entry.get();
        if (building && !opened(*building)) return building;
    }
    return nullptr;
}

const SceneObject* ConstructionSite::lastOpened(const CityBuildingController& city) {
    const SceneObject* last = nullptr;
    for (const Ref<SceneObject>& entry : city.Child()) {
        const SceneObject* building = entry.get();
        if (building && opened(*building)) last = building;
    }
    return last;
}

std::string ConstructionSite::name(const SceneObject& building) {
    const BuildingName* name = building.getComponent<BuildingName>();
    return name && !name->title.empty() ? name->title : std::string("New building");
}

int ConstructionSite::bricksShown(const SceneObject& building) {
    int shown = 0;
    for (std::size_t i = 0; i < building.childCount(); ++i)
        if (building.child(i).activeSelf()) ++shown;
    return shown;
}

int ConstructionSite::bricks(const SceneObject& building) {
    return static_cast<int>(building.childCount());
}

}  // namespace regolith
