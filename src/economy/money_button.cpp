/*
 * Sells the income upgrade. onCreate loads price, income and level, and onUpdate then redraws
 * labels and looks each frame from the panel's money. A press checks the money again, announces
 * price and new income through events, and leaves the money itself to the listeners.
 */
#include "economy/money_button.h"

#include "economy/hud_parts.h"
#include "economy/ui_script.h"
#include "platform/engine.h"

namespace regolith {

void MoneyButton::onCreate() {
    StoredSettings& stored = engine().settings();
    score = stored.getFloat("moneyScore");
    popUpScore = stored.getFloat("popup");
    // A missing entry reads as 0, so 0 stands for a first start here and for the level below.
    if (popUpScore == 0) popUpScore = 6;
    levelScore = stored.getFloat("level");
    if (levelScore == 0) levelScore = 1;
    if (score < 500) score = 500;
    writeLabels();
    showUpgradeLooks(_moneyController, _moneyNotPressed, _moneyDisabled, score < panelMoney(_ui));
}

void MoneyButton::onUpdate() {
    writeLabels();
    // A price equal to the money counts as affordable, matching the check in
    // MoneyButtonPointerDown.
    showUpgradeLooks(_moneyController, _moneyNotPressed, _moneyDisabled, score <= panelMoney(_ui));
}

void MoneyButton::MoneyButtonPointerDown() {
    // The touchable part is refreshed once a frame: a second finger in the same frame, or a
    // scripted call, arrives here with the price above the money. Never buy on credit.
    if (score > panelMoney(_ui)) return;
    // Raised before the price grows, so that listeners get the price being paid.
    OnMoneyButtonPressedDecrementScore.raise(score);
    score += addScore;
    // The step grows too: from price 500 and step 500, the next prices are 1000 and 2500.
    addScore += 1000;
    setShown(_moneyNotPressed, false);
    setShown(_moneyDisabled, false);
    popUpScore += 4;
    // Sent after the increase, so a first purchase at income 6 announces 10.
    OnMoneyGetForPopUp.raise(popUpScore);
    OnMoneyButtonPressedInCrementScore.raise(popUpScore);
    levelScore += 1;
    levelShown_.write(_levelText, " Lvl ", levelScore);
}

void MoneyButton::MoneyButtonPointerUp() {
    showUpgradeLooks(_moneyController, _moneyNotPressed, _moneyDisabled, score < panelMoney(_ui));
    pricesShown_.write(_moneyDisabledScore, _moneyPressedScore, _moneyNotPressedScore, score);
}

void MoneyButton::onPause(bool /*paused*/) {
    store();
}

void MoneyButton::onQuit() {
    store();
}

void MoneyButton::writeLabels() {
    levelShown_.write(_levelText, " Lvl ", levelScore);
    pricesShown_.write(_moneyDisabledScore, _moneyPressedScore, _moneyNotPressedScore, score);
}

void MoneyButton::store() {
    StoredSettings& stored = engine().settings();
    stored.setFloat("moneyScore", score);
    stored.setFloat("level", levelScore);
    stored.save();
}

}  // namespace regolith
