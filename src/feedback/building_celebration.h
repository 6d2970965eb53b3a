// BuildingCelebration: a finished building gets its moment. A banner with the building's name (its
// BuildingName) springs up over the site for a few seconds, while the city object's opening effect
// plays where it stands. Listens to every building's EnablingBricks::OnEnablingFinished; raises
// nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/ui_label.h"
#include "platform/ui_rect.h"

namespace regolith {

class EnablingBricks;
class Registry;

class BuildingCelebration : public Component {
  public:
    void onStart() override;
    void onDisable() override;
    void onUpdate() override;

    void EnablingBricks_OnEnablingFinished();

    float shownLeft() const { return shownLeft_; }

  private:
    friend void registerFeedback(Registry&);

    // The building raising its completion: the only one still standing with its last brick shown.
    const EnablingBricks* finishing() const;
    void showBanner(float shownFor);

    Ref<UiRect> _banner;
    Ref<UiLabel> _name;
    float bannerSeconds = 3.5f;
    float springSeconds = 0.3f;  // the banner's swell in, and its shrink out

    float shownLeft_ = 0;
    std::vector<Ref<EnablingBricks>> buildings_;
};

}  // namespace regolith
