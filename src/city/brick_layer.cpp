/*
 * Plays the part of a truck's brick in a single call, going from the green point to the building,
 * then to a place and its brick. It does nothing when a needed object or component is absent.
 */
#include "city/brick_layer.h"

#include "city/city_building_controller.h"
#include "city/city_point_parent.h"
#include "city/enabling_bricks.h"
#include "city/get_child_bricks_position.h"

namespace regolith {

void BrickLayer::LayBrick() {
    CityPointParent* points = cityPointParent.get();
    CityBuildingController* city = CityBuildingController::Instance();
    if (!points || !city) return;
    points->GetChildObjectForMoving(nullptr);
    Ref<SceneObject> building = city->GetChildObject(nullptr);
    if (!building) return;  // the city is complete
    auto* places = building->getComponent<GetChildBricksPosition>();
    auto* bricks = building->getComponent<EnablingBricks>();
    if (!places || !bricks) return;
    // Read before PositioChild claims the place, so the brick shown belongs to the place claimed.
    const int place = places->PositionIndex();
    places->PositioChild();
    bricks->EnableChildObject(place);
}

void BrickLayer::LayLoad() {
    // Each brick asks for the building anew, so a load can run over into the next one.
    for (int brick = 0; brick < EnablingBricks::kBricksPerLoad; ++brick) LayBrick();
}

}  // namespace regolith
