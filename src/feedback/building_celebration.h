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

    // The building raising its completion for the first time: its last brick is shown and it has
    // had no banner yet. A flying brick that stays on the last place raises the completion again
    // every frame of its stay, after the building object has gone; those raises find none.
    const EnablingBricks* finishing();
    void showBanner(float shownFor);

    Ref<UiRect> _banner;
    Ref<UiLabel> _name;
    float bannerSeconds = 3.5f;
    float springSeconds = 0.3f;  // the banner's swell in, and its shrink out

    float shownLeft_ = 0;
    std::vector<Ref<EnablingBricks>> buildings_;
    std::vector<bool> celebrated_;  // beside buildings_
};

}  // namespace regolith
