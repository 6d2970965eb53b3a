// Celebrates the finished city: shows its panel when the last building's brick positions run out,
// or at load when every building already stands. The site stays playable behind it.
// Listens to CityPointParent.OnCityComplete; raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class CityPointParent;
class Registry;

class CityCompletePanel : public Component {
  public:
    void CityPointParent_OnCityComplete();

    void onStart() override;
    void onDisable() override;

  private:
    friend void registerCity(Registry&);

    Ref<CityPointParent> cityPointParent;
    Ref<SceneObject> panel;
};

}  // namespace regolith
