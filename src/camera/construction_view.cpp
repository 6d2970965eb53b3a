#include "camera/construction_view.h"

#include "camera/camera_controller.h"
#include "city/city_building_controller.h"
#include "city/construction_site.h"
#include "city/enabling_bricks.h"
#include "platform/engine.h"
#include "platform/player_options.h"

namespace regolith {

void ConstructionView::onStart() {
    showLooks();
    const CityBuildingController* city = CityBuildingController::Instance();
    if (!city) return;
    for (const Ref<SceneObject>& entry : city->Child()) {
        EnablingBricks* building = entry ? entry->getComponent<EnablingBricks>() : nullptr;
        if (!building) continue;
        building->OnEnablingFinished.subscribe(
            this, &ConstructionView::EnablingBricks_OnEnablingFinished);
        buildings_.emplace_back(building);
    }
}

void ConstructionView::onDisable() {
    for (const Ref<EnablingBricks>& building : buildings_)
        if (EnablingBricks* alive = building.get())
            alive->OnEnablingFinished.unsubscribe(
                this, &ConstructionView::EnablingBricks_OnEnablingFinished);
    buildings_.clear();
}

void ConstructionView::ShowConstruction() {
    const CityBuildingController* city = CityBuildingController::Instance();
    if (atSite_) {
        if (const SceneObject* digging = _digging.get()) glideTo(*digging);
        atSite_ = false;
    } else if (city) {
        const SceneObject* site = ConstructionSite::underConstruction(*city);
        // With the city complete, the newest building is the one to look at.
        if (!site) site = ConstructionSite::lastOpened(*city);
        if (site) glideTo(*site);
        atSite_ = true;
    }
    showLooks();
}

void ConstructionView::ShowOpened() {
    const CityBuildingController* city = CityBuildingController::Instance();
    const SceneObject* opened = city ? ConstructionSite::lastOpened(*city) : nullptr;
    if (!opened) return;
    glideTo(*opened);
    atSite_ = true;
    showLooks();
}

// A flying brick staying on the last place raises the completion every frame of its stay: the
// camera follows each building once, and a finger that stopped the glide is not overruled.
void ConstructionView::EnablingBricks_OnEnablingFinished() {
    if (!PlayerOptions::followConstruction(engine().settings())) return;
    const CityBuildingController* city = CityBuildingController::Instance();
    const SceneObject* opened = city ? ConstructionSite::lastOpened(*city) : nullptr;
    if (!opened || opened == followed_) return;
    followed_ = opened;
    ShowOpened();
}

void ConstructionView::glideTo(const SceneObject& place) {
    if (CameraController* controller = _controller.get()) controller->GlideTo(place.position());
}

void ConstructionView::showLooks() {
    if (SceneObject* look = _toSite.get()) look->setActive(!atSite_);
    if (SceneObject* look = _toDigging.get()) look->setActive(atSite_);
}

}  // namespace regolith
