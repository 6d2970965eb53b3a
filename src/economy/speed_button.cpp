/*
 * Loads the two truck speeds, the price and the level from the stored settings, sells one upgrade
 * per press, and writes those four values back on pause and quit. The speeds are static, so a
 * purchase shows at once to whoever calls GeneralSpeed() or CarryGeneralSpeed(). The money stays
 * with the score panel: a press reads it and announces the price through an event.
 */
#include "economy/speed_button.h"

#include "economy/hud_parts.h"
#include "economy/ui_script.h"
#include "platform/engine.h"

namespace regolith {

void SpeedButton::onCreate() {
    StoredSettings& stored = engine().settings();
    generalSpeed = stored.getFloat("speed");
    carryGeneralSpeed = stored.getFloat("carrySpeed");
    speedScore = stored.getFloat("speedScore");
    levelScore = stored.getFloat("speedLevel");
    // A stored 0 counts as nothing saved and gives way to the starting value. The price has a
    // floor instead: 0 and 300 both become 500.
    if (levelScore == 0) levelScore = 1;
    if (generalSpeed == 0) generalSpeed = kStartSpeed;
    if (carryGeneralSpeed == 0) carryGeneralSpeed = kStartCarrySpeed;
    if (speedScore < 500) speedScore = 500;
    writeLabels();
    showUpgradeLooks(_speedController, _speedNotPressed, _speedDisabled,
                     speedScore < panelMoney(_ui));
}

void SpeedButton::onUpdate() {
    writeLabels();
    showUpgradeLooks(_speedController, _speedNotPressed, _speedDisabled,
                     speedScore <= panelMoney(_ui));
}

void SpeedButton::SpeedButtonPointerDown() {
    // The touchable part is refreshed once a frame: a second finger in the same frame, or a
    // scripted call, arrives here with the price above the money. Never buy on credit.
    if (speedScore > panelMoney(_ui)) return;
    generalSpeed += speed;
    carryGeneralSpeed += speed;
    // Raised before the price grows, so listeners get what this purchase cost. From a price and
    // step of 500, purchases cost 500, 1000, then 2500.
    OnSpeedButtonPressedDecrementScore.raise(speedScore);
    OnSpeedButtonPressed.raise(generalSpeed, carryGeneralSpeed);
    speedScore += adSpeedScore;
    adSpeedScore += 1000;
    setShown(_speedNotPressed, false);
    setShown(_speedDisabled, false);
    levelScore += 1;
    levelShown_.write(_levelText, " Lvl ", levelScore);
}

void SpeedButton::SpeedButtonPointerUp() {
    writeLabels();
    showUpgradeLooks(_speedController, _speedNotPressed, _speedDisabled,
                     speedScore < panelMoney(_ui));
}

void SpeedButton::onPause(bool /*paused*/) {
    store();
}

void SpeedButton::onQuit() {
    store();
}

void SpeedButton::writeLabels() {
    levelShown_.write(_levelText, " Lvl ", levelScore);
    pricesShown_.write(_speedDisabledScore, _speedPressedScore, _speedNotPressedScore, speedScore);
}

void SpeedButton::store() {
    StoredSettings& stored = engine().settings();
    stored.setFloat("speedScore", speedScore);
    stored.setFloat("speedLevel", levelScore);
    stored.setFloat("speed", generalSpeed);
    stored.setFloat("carrySpeed", carryGeneralSpeed);
    stored.save();
}

}  // namespace regolith
