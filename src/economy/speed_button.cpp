#include "economy/speed_button.h"

#include "economy/hud_parts.h"
#include "economy/ui_script.h"
#include "platform/engine.h"
#include "progress/purchases.h"

namespace regolith {

void SpeedButton::onCreate() {
    progress_ = &PlayerProgress::of(*this);
    writeLabels();
    showUpgradeLooks(_speedController, _speedNotPressed, _speedDisabled,
                     progress().speed.price < panelMoney(_ui));
}

void SpeedButton::onUpdate() {
    writeLabels();
    showUpgradeLooks(_speedController, _speedNotPressed, _speedDisabled,
                     progress().speed.price <= panelMoney(_ui));
}

void SpeedButton::SpeedButtonPointerDown() {
    // The touchable part is refreshed once a frame: a second finger in the same frame, or a
    // scripted call, arrives here with the price above the money. Never buy on credit.
    PlayerProgress& player = progress();
    if (player.speed.price > panelMoney(_ui)) return;
    // Both speeds are raised before either event, so a truck that reads them from its handler
    // reads what it receives.
    const float paid = buySpeed(player, speed);
    OnSpeedButtonPressedDecrementScore.raise(paid);
    OnSpeedButtonPressed.raise(player.speeds.dig, player.speeds.carry);
    setShown(_speedNotPressed, false);
    setShown(_speedDisabled, false);
    levelShown_.write(_levelText, " Lvl ", player.speed.level);
}

void SpeedButton::SpeedButtonPointerUp() {
    writeLabels();
    showUpgradeLooks(_speedController, _speedNotPressed, _speedDisabled,
                     progress().speed.price < panelMoney(_ui));
}

void SpeedButton::onPause(bool /*paused*/) {
    store();
}

void SpeedButton::onQuit() {
    store();
}

void SpeedButton::writeLabels() {
    levelShown_.write(_levelText, " Lvl ", progress().speed.level);
    pricesShown_.write(_speedDisabledScore, _speedPressedScore, _speedNotPressedScore,
                       progress().speed.price);
}

void SpeedButton::store() {
    progress().save(engine().settings());
}

}  // namespace regolith
