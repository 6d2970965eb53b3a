#include "feedback/construction_line.h"

#include <string>

#include "city/city_building_controller.h"
#include "city/construction_site.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

namespace regolith {

// The first count comes in the first frame's step, once the city has emptied the entries of the
// buildings completed in earlier runs (its own first-frame step).
void ConstructionLine::onUpdate() {
    untilRefresh_ -= engine().time().deltaTime;
    if (untilRefresh_ > 0) return;
    untilRefresh_ = refreshSeconds;
    refresh();
}

void ConstructionLine::refresh() {
    const CityBuildingController* city = CityBuildingController::Instance();
    const SceneObject* building = city ? ConstructionSite::underConstruction(*city) : nullptr;
    std::string name = "City complete";
    std::string count;
    float filled = 1;
    if (building) {
        const int shown = ConstructionSite::bricksShown(*building);
        const int total = ConstructionSite::bricks(*building);
        name = ConstructionSite::name(*building);
        count = std::to_string(shown) + " / " + std::to_string(total);
        filled = total > 0 ? static_cast<float>(shown) / static_cast<float>(total) : 0;
    }
    if (UiLabel* label = _name.get(); label && label->text() != name) label->setText(name);
    if (UiLabel* label = _count.get(); label && label->text() != count) label->setText(count);
    if (UiImage* bar = _bar.get()) bar->setFillAmount(filled);
}

}  // namespace regolith
