// Celebrates the finished city: shows its panel when the last building's brick positions run out,
// or at load when every building already stands. The site stays playable behind it. The panel
// offers a new contract (city/new_contract.h) and can be closed to look at the finished city;
// closed, it stays closed at later starts (stored as "cityPanelClosed") and a HUD button opens
// the offer again. Listens to CityPointParent.OnCityComplete; raises nothing.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class CityPointParent;
class Registry;

class CityCompletePanel : public Component {
  public:
    static constexpr std::string_view kClosedKey = "cityPanelClosed";

    void CityPointParent_OnCityComplete();
    void ClosePanel();
    void ReopenPanel();

    void onStart() override;
    void onDisable() override;

  private:
    friend void registerCity(Registry&);

    void show(bool panelShown);
    void storeClosed(bool closed);

    Ref<CityPointParent> cityPointParent;
    Ref<SceneObject> panel;
    Ref<SceneObject> offer;  // the HUD button that opens the closed panel again
};

}  // namespace regolith
