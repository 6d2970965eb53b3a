/*
 * Shows the panel through one handler, reached either by the event or directly from onStart.
 */
#include "city/city_complete_panel.h"

#include "city/city_point_parent.h"

namespace regolith {

void CityCompletePanel::onStart() {
    CityPointParent* city = cityPointParent.get();
    if (!city) return;
    city->OnCityComplete.subscribe(this, &CityCompletePanel::CityPointParent_OnCityComplete);
    // A city already complete at this moment may have no event left to come, so the handler is
    // called by hand.
    if (city->CityComplete()) CityPointParent_OnCityComplete();
}

void CityCompletePanel::onDisable() {
    if (CityPointParent* city = cityPointParent.get())
        city->OnCityComplete.unsubscribe(this, &CityCompletePanel::CityPointParent_OnCityComplete);
}

void CityCompletePanel::CityPointParent_OnCityComplete() {
    if (SceneObject* shown = panel.get()) shown->setActive(true);
}

}  // namespace regolith
