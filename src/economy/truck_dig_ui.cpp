#include "economy/truck_dig_ui.h"

#include "digging/disbaled_dig_bricks.h"
#include "economy/contract_bonus.h"
#include "platform/engine.h"

namespace regolith {

namespace {

bool within(const SceneObject& object, const SceneObject& ancestor) {
    for (const SceneObject* up = &object; up; up = up->parent())
        if (up == &ancestor) return true;
    return false;
}

}  // namespace

void TruckDigUI::onCreate() {
    progress_ = &PlayerProgress::of(*this);
    contractBonus_ = ContractBonus::IncomeFactor(engine().settings());
}

// The subscription is made before the first frame. Deactivation drops it, and a truck activated
// again takes it up again here, so that it hears every purchase made while it is out.
void TruckDigUI::onEnable() {
    if (hadFirstFrame_) subscribe();
}

// The game scene keeps this component on an object of its own, beside the HUD, because the
// truck itself is generated: from the first frame that object rides under the truck, where its
// contact volume (the truck's shape) meets the same bricks as the truck.
void TruckDigUI::onStart() {
    hadFirstFrame_ = true;
    SceneObject* truck = truckDig.get();
    SceneObject& self = object();
    if (truck && !within(*truck, self) && !within(self, *truck)) self.setParent(truck, false);
    subscribe();
}

void TruckDigUI::onDisable() {
    if (!listening_) return;
    listening_ = false;
    if (MoneyButton* button = moneyButton.get())
        button->OnMoneyGetForPopUp.unsubscribe(this, &TruckDigUI::MoneyButton_OnMoneyGetForPopUp);
}

void TruckDigUI::subscribe() {
    MoneyButton* button = moneyButton.get();
    if (!button || listening_) return;
    listening_ = true;
    button->OnMoneyGetForPopUp.subscribe(this, &TruckDigUI::MoneyButton_OnMoneyGetForPopUp);
}

void TruckDigUI::onContactBegin(SceneObject& other) {
    if (!other.getComponent<DisbaledDigBricks>()) return;
    if (throughSpawn) {
        if (NumberPopUp* popUp = numberPopUp.get()) {
            SceneObject* at = truckDig.get();
            popUp->Create(at ? at->position() : object().position(),
                          progress().incomePerBrick * contractBonus_);
        }
        throughSpawn = false;
    } else {
        throughSpawn = true;
    }
}

void TruckDigUI::MoneyButton_OnMoneyGetForPopUp(float income) {
    progress().incomePerBrick = income;
}

void TruckDigUI::onPause(bool /*paused*/) {
    store();
}

void TruckDigUI::onQuit() {
    store();
}

void TruckDigUI::store() {
    progress().save(engine().settings());
}

}  // namespace regolith
