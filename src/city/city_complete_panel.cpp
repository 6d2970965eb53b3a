/*
 * Switches between the panel of the finished city and the button that reopens it, one active while
 * the other is hidden. At start, a city already complete brings back the choice stored at the last
 * closing or reopening; a completion during play shows the panel whatever is stored.
 */
#include "city/city_complete_panel.h"

#include "city/city_point_parent.h"
#include "platform/engine.h"

namespace regolith {

void CityCompletePanel::onStart() {
    CityPointParent* city = cityPointParent.get();
    if (!city) return;
    city->OnCityComplete.subscribe(this, &CityCompletePanel::CityPointParent_OnCityComplete);
    // Before completion neither object is touched, so both keep the state the scene gave them.
    if (!city->CityComplete()) return;
    // A city finished in an earlier run: the panel comes back only if it was never closed.
    show(engine().settings().getInt(kClosedKey) == 0);
}

void CityCompletePanel::onDisable() {
    if (CityPointParent* city = cityPointParent.get())
        city->OnCityComplete.unsubscribe(this, &CityCompletePanel::CityPointParent_OnCityComplete);
}

void CityCompletePanel::CityPointParent_OnCityComplete() {
    show(true);
}

void CityCompletePanel::ClosePanel() {
    show(false);
    storeClosed(true);
}

void CityCompletePanel::ReopenPanel() {
    show(true);
    storeClosed(false);
}

void CityCompletePanel::show(bool panelShown) {
    if (SceneObject* shown = panel.get()) shown->setActive(panelShown);
    if (SceneObject* button = offer.get()) button->setActive(!panelShown);
}

void CityCompletePanel::storeClosed(bool closed) {
    StoredSettings& stored = engine().settings();
    // Nothing is written when the stored value already says the same, so closing twice saves once.
    if ((stored.getInt(kClosedKey) != 0) == closed) return;
    stored.setInt(kClosedKey, closed ? 1 : 0);
    stored.save();
}

}  // namespace regolith
