/*
 * Binds names in scene data to the city components' C++ members in a single pass over the
 * registry. Each component type is entered with its fields, and some also with operations that can
 * be called by name. Members left out, such as a contract's signing state, cannot be reached by
 * name. The scene check and the shared index event belong to no single component, so they are
 * entered on their own at the end.
 */
#include "city/city_registration.h"

#include "city/brick_layer.h"
#include "city/building_name.h"
#include "city/carry_build_index_point.h"
#include "city/city_building_controller.h"
#include "city/city_complete_panel.h"
#include "city/city_open_particle.h"
#include "city/city_point_parent.h"
#include "city/city_scene_checks.h"
#include "city/enabler_city_object.h"
#include "city/enabling_bricks.h"
#include "city/get_child_bricks_position.h"
#include "city/global_event_manager.h"
#include "city/new_contract.h"
#include "platform/registry.h"

namespace regolith {

// The component headers befriend exactly this signature, which is what lets it take pointers to
// private fields; renaming it or changing its parameter means changing those friend declarations
// too.
void registerCity(Registry& registry) {
    const FieldLimits count = FieldLimits::atLeast(0);

    registry.component<CityBuildingController>("CityBuildingController")
        .field("index", &CityBuildingController::index, count)
        .field("_child", &CityBuildingController::_child);
    // The limit bounds index from below only, because a value equal to the building count is
    // valid: with five buildings, index 5 makes CityComplete() true.
    registry.component<CityPointParent>("CityPointParent")
        .field("index", &CityPointParent::index, count)
        .field("checkIncreasing", &CityPointParent::checkIncreasing, count);
    registry.component<CarryBuildIndexPoint>("CarryBuildIndexPoint")
        .field("index", &CarryBuildIndexPoint::index, count);
    // index takes no lower limit, unlike positionIndex, since onStart() stores -1 there when no
    // city controller exists.
    registry.component<GetChildBricksPosition>("GetChildBricksPosition")
        .field("positionIndex", &GetChildBricksPosition::positionIndex, count)
        .field("index", &GetChildBricksPosition::index);
    registry.component<BuildingName>("BuildingName").field("title", &BuildingName::title);
    registry.component<EnablingBricks>("EnablingBricks")
        .field("child", &EnablingBricks::child)
        .field("truckCount", &EnablingBricks::truckCount, count)
        .field("truckCountMaxInt", &EnablingBricks::truckCountMaxInt, count)
        .operation("IncreaseAndCheckTruckCount", &EnablingBricks::IncreaseAndCheckTruckCount);
    registry.component<EnablerCityObject>("EnablerCityObject")
        .field("enablingBricks", &EnablerCityObject::enablingBricks)
        .field("instantiateObject", &EnablerCityObject::instantiateObject)
        .field("spawnPoint", &EnablerCityObject::spawnPoint)
        .field("openParticle", &EnablerCityObject::openParticle);
    registry.component<CityOpenParticle>("CityOpenParticle")
        .field("_spawnPartcile", &CityOpenParticle::_spawnPartcile)
        .operation("PlayParticle", &CityOpenParticle::PlayParticle)
        .operation("StopParticle", &CityOpenParticle::StopParticle);
    registry.component<CityCompletePanel>("CityCompletePanel")
        .field("cityPointParent", &CityCompletePanel::cityPointParent)
        .field("panel", &CityCompletePanel::panel)
        .field("offer", &CityCompletePanel::offer)
        .operation("ClosePanel", &CityCompletePanel::ClosePanel)
        .operation("ReopenPanel", &CityCompletePanel::ReopenPanel);
    // signedNow_ and signedContract_ stay unregistered: SignNewContract() sets them and
    // onDisable() uses them within the same run.
    registry.component<NewContract>("NewContract")
        .field("cityPointParent", &NewContract::cityPointParent)
        .operation("SignNewContract", &NewContract::SignNewContract);
    registry.component<BrickLayer>("BrickLayer")
        .field("cityPointParent", &BrickLayer::cityPointParent)
        .operation("LayBrick", &BrickLayer::LayBrick)
        .operation("LayLoad", &BrickLayer::LayLoad);

    registry.sceneCheck(checkCityScene);

    registry.staticEvent("GlobalEventManager.OnGetBuildingIndex",
                         GlobalEventManager::OnGetBuildingIndex);
}

}  // namespace regolith
