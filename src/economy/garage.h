// Garage, the fleet that renting grows: every rented car activates the next vehicle of `_trucks`,
// and two labels count the fleet as bulldozers (every fifth car of a run) and trucks. The fleet
// is the player's progress's (stored under "truckCount", "Buldozer" and "Truck").
// Listens to: UIScript::OnRentCarButtonPressed. Raises Garage::OnVehicleArrives (static) when a
// rent brings a vehicle onto the road (not once the whole fleet is out).
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/ui_label.h"
#include "progress/player_progress.h"

namespace regolith {

class Registry;

class Garage : public Component {
  public:
    static inline Event<> OnVehicleArrives;

    void onCreate() override;
    void onEnable() override;
    void onPause(bool paused) override;
    void onQuit() override;

  private:
    friend void registerEconomy(Registry&);

    void UIScript_OnRentCarButtonPressed();
    void activate(int position);
    void writeLabels();
    void store();
    // The `index` field: the scene's value until creation (a first start puts that vehicle to
    // work), the fleet's last active vehicle from then on.
    int& shownIndex() { return progress_ ? progress_->fleet.lastActive : index; }

    Ref<UiLabel> _buldozer;
    Ref<UiLabel> _truck;
    std::vector<Ref<SceneObject>> _trucks;
    int index = 0;  // the scene's value, used on a first start only
    int controlTrucksScore = 0;
    // The counts ("buldozerScore", "truckScore") are fields shown from here; bound on creation.
    PlayerProgress* progress_ = nullptr;
    // An operation may be called before the creation that binds it (a widget or a scenario step
    // reaching a component whose object is not active yet).
    PlayerProgress& progress() const { return PlayerProgress::of(*this, progress_); }
};

}  // namespace regolith
