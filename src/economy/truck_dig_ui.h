// TruckDigUI, on the digging truck: every second contact with a dig brick sends up a floating
// "+" number with the income per brick (the player's progress's "popup"). Listens to: the income
// button's OnMoneyGetForPopUp; contacts. Raises nothing.
#pragma once

#include "economy/money_button.h"
#include "economy/number_pop_up.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "progress/player_progress.h"

namespace regolith {

class Registry;

class TruckDigUI : public Component {
  public:
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onDisable() override;
    void onContactBegin(SceneObject& other) override;
    void onPause(bool paused) override;
    void onQuit() override;

  private:
    friend void registerEconomy(Registry&);

    void MoneyButton_OnMoneyGetForPopUp(float income);
    void subscribe();
    void store();

    Ref<SceneObject> truckDig;
    Ref<MoneyButton> moneyButton;
    Ref<NumberPopUp> numberPopUp;
    // The amount shown ("obj") is a field shown from here; bound on creation.
    PlayerProgress* progress_ = nullptr;
    // An operation may be called before the creation that binds it (a widget or a scenario step
    // reaching a component whose object is not active yet).
    PlayerProgress& progress() const { return PlayerProgress::of(*this, progress_); }
    bool throughSpawn = false;
    bool hadFirstFrame_ = false;
    bool listening_ = false;
    float contractBonus_ = 1;  // the pop-up shows what the brick pays, bonus included
};

}  // namespace regolith
