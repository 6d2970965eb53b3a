#include "economy/garage.h"

#include <algorithm>
#include <string>

#include "economy/ui_script.h"
#include "platform/engine.h"

namespace regolith {

void Garage::onCreate() {
    PlayerProgress& player = PlayerProgress::of(*this);
    Fleet& fleet = player.fleet;
    if (fleet.bulldozers == 0) {
        activate(index);  // the scene's first vehicle of a first start
        fleet.bulldozers = 1;
    }
    progress_ = &player;
    writeLabels();
    // A stored position past the end of the fleet (a fleet shortened since) activates what
    // there is; a negative one activates nothing.
    const int last = std::min(fleet.lastActive, static_cast<int>(_trucks.size()) - 1);
    for (int position = 0; position <= last; ++position) activate(position);
}

// Subscribed on every activation, as the game always did, but never twice: a garage activated
// again would otherwise count each rent twice.
void Garage::onEnable() {
    UIScript::OnRentCarButtonPressed.unsubscribe(this, &Garage::UIScript_OnRentCarButtonPressed);
    UIScript::OnRentCarButtonPressed.subscribe(this, &Garage::UIScript_OnRentCarButtonPressed);
}

void Garage::UIScript_OnRentCarButtonPressed() {
    Fleet& fleet = progress().fleet;
    if (fleet.lastActive < static_cast<int>(_trucks.size()) - 1) {
        ++fleet.lastActive;
        activate(fleet.lastActive);
        ++controlTrucksScore;
        OnVehicleArrives.raise();
    }
    if (controlTrucksScore > 4) {
        controlTrucksScore = 0;
        ++fleet.bulldozers;
    } else {
        ++fleet.trucks;
    }
    writeLabels();
}

void Garage::onPause(bool /*paused*/) {
    store();
}

void Garage::onQuit() {
    store();
    UIScript::OnRentCarButtonPressed.unsubscribe(this, &Garage::UIScript_OnRentCarButtonPressed);
}

// Positions outside the list (a scene's `index` beyond a short fleet) are skipped rather than
// read past the end; a vehicle destroyed since the scene loaded is skipped too.
void Garage::activate(int position) {
    if (position < 0 || position >= static_cast<int>(_trucks.size())) return;
    if (SceneObject* vehicle = _trucks[static_cast<std::size_t>(position)].get())
        vehicle->setActive(true);
}

void Garage::writeLabels() {
    const Fleet& fleet = progress().fleet;
    if (UiLabel* label = _buldozer.get())
        label->setText(" Buldozer " + std::to_string(fleet.bulldozers) + " / " + std::to_string(8));
    if (UiLabel* label = _truck.get())
        label->setText(" Truck " + std::to_string(fleet.trucks) + " / " + std::to_string(32));
}

void Garage::store() {
    progress().save(engine().settings());
}

}  // namespace regolith
