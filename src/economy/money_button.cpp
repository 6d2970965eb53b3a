#include "economy/money_button.h"

#include "economy/hud_parts.h"
#include "economy/ui_script.h"
#include "platform/engine.h"
#include "progress/purchases.h"

namespace regolith {

void MoneyButton::onCreate() {
    progress_ = &PlayerProgress::of(*this);
    writeLabels();
    showUpgradeLooks(_moneyController, _moneyNotPressed, _moneyDisabled,
                     progress().income.price < panelMoney(_ui));
}

void MoneyButton::onUpdate() {
    writeLabels();
    showUpgradeLooks(_moneyController, _moneyNotPressed, _moneyDisabled,
                     progress().income.price <= panelMoney(_ui));
}

void MoneyButton::MoneyButtonPointerDown() {
    // The touchable part is refreshed once a frame: a second finger in the same frame, or a
    // scripted call, arrives here with the price above the money. Never buy on credit.
    PlayerProgress& player = progress();
    if (player.income.price > panelMoney(_ui)) return;
    // The panel takes the price before the new income is announced.
    OnMoneyButtonPressedDecrementScore.raise(player.income.price);
    buyIncome(player);
    setShown(_moneyNotPressed, false);
    setShown(_moneyDisabled, false);
    OnMoneyGetForPopUp.raise(player.incomePerBrick);
    OnMoneyButtonPressedInCrementScore.raise(player.incomePerBrick);
    levelShown_.write(_levelText, " Lvl ", player.income.level);
}

void MoneyButton::MoneyButtonPointerUp() {
    showUpgradeLooks(_moneyController, _moneyNotPressed, _moneyDisabled,
                     progress().income.price < panelMoney(_ui));
    pricesShown_.write(_moneyDisabledScore, _moneyPressedScore, _moneyNotPressedScore,
                       progress().income.price);
}

void MoneyButton::onPause(bool /*paused*/) {
    store();
}

void MoneyButton::onQuit() {
    store();
}

void MoneyButton::writeLabels() {
    levelShown_.write(_levelText, " Lvl ", progress().income.level);
    pricesShown_.write(_moneyDisabledScore, _moneyPressedScore, _moneyNotPressedScore,
                       progress().income.price);
}

void MoneyButton::store() {
    progress().save(engine().settings());
}

}  // namespace regolith
