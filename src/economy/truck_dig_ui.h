// TruckDigUI, on the digging truck: every second contact with a dig brick sends up a floating
// "+" number with the income per brick, which it keeps ("popup" in the stored settings, written
// on pause, resume and quit). Listens to: the income button's OnMoneyGetForPopUp; contacts.
// Raises nothing.
#pragma once

#include "economy/money_button.h"
#include "economy/number_pop_up.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class Registry;

class TruckDigUI : public Component {
  public:
    static constexpr float kStartIncome = 6;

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
    float obj = kStartIncome;
    bool throughSpawn = false;
    bool hadFirstFrame_ = false;
    bool listening_ = false;
    float contractBonus_ = 1;  // the pop-up shows what the brick pays, bonus included
};

}  // namespace regolith
