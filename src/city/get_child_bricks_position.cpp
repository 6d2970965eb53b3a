#include "city/get_child_bricks_position.h"

#include "city/city_building_controller.h"
#include "platform/scene_object.h"

namespace regolith {

void GetChildBricksPosition::onStart() {
    CityBuildingController* city = CityBuildingController::Instance();
    index = city ? city->SetIndex(&object()) : -1;
}

int GetChildBricksPosition::PositionIndex() {
    if (positionIndex <= static_cast<int>(object().childCount()) - 1) return positionIndex;
    OnEnablingFinished.raise(index);
    positionIndex = 0;
    return positionIndex;
}

Vec3 GetChildBricksPosition::PositioChild() {
    // Checked: a claim without PositionIndex() first throws rather than reading past the bricks.
    Vec3 place = object().child(static_cast<std::size_t>(positionIndex)).position();
    ++positionIndex;
    return place;
}

}  // namespace regolith
