#include "economy/garage.h"

#include <algorithm>
#include <string>

#include "economy/ui_script.h"
#include "platform/engine.h"

namespace regolith {

void Garage::onCreate() {
    StoredSettings& stored = engine().settings();
    buldozerScore = stored.getInt("Buldozer");
    truckScore = stored.getInt("Truck");
    if (buldozerScore == 0) {
        activate(index);  // the scene's first vehicle of a first start
        buldozerScore = 1;
    }
    writeLabels();
    index = stored.getInt("truckCount");
    // A stored position past the end of the fleet (a fleet shortened since) activates what
    // there is; a negative one activates nothing.
    const int last = std::min(index, static_cast<int>(_trucks.size()) - 1);
    for (int position = 0; position <= last; ++position) activate(position);
}

// Subscribed on every activation, as the game always did, but never twice: a garage activated
// again would otherwise count each rent twice.
void Garage::onEnable() {
    UIScript::OnRentCarButtonPressed.unsubscribe(this, &Garage::UIScript_OnRentCarButtonPressed);
    UIScript::OnRentCarButtonPressed.subscribe(this, &Garage::UIScript_OnRentCarButtonPressed);
}

void Garage::UIScript_OnRentCarButtonPressed() {
    if (index < static_cast<int>(_trucks.size()) - 1) {
        ++index;
        activate(index);
        ++controlTrucksScore;
        OnVehicleArrives.raise();
    }
    if (controlTrucksScore > 4) {
        controlTrucksScore = 0;
        ++buldozerScore;
    } else {
        ++truckScore;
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
    if (UiLabel* label = _buldozer.get())
        label->setText(" Buldozer " + std::to_string(buldozerScore) + " / " + std::to_string(8));
    if (UiLabel* label = _truck.get())
        label->setText(" Truck " + std::to_string(truckScore) + " / " + std::to_string(32));
}

void Garage::store() {
    StoredSettings& stored = engine().settings();
    stored.setInt("truckCount", index);
    stored.setInt("Buldozer", buldozerScore);
    stored.setInt("Truck", truckScore);
    stored.save();
}

}  // namespace regolith
