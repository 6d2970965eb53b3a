/*
 * Books the money that bricks bring and upgrades cost, and draws the result. Static events from
 * the bricks and the upgrade buttons arrive in small handlers that work on the shared
 * PlayerProgress and leave the labels alone; those catch up at the next onUpdate. The rent button
 * is the one purchase run here from start to end: check, payment, event, then the raised level and
 * price, in that order.
 */
#include "economy/ui_script.h"

#include "digging/disbaled_dig_bricks.h"
#include "economy/contract_bonus.h"
#include "economy/hud_parts.h"
#include "economy/money_button.h"
#include "economy/speed_button.h"
#include "platform/engine.h"
#include "progress/purchases.h"

namespace regolith {

void UIScript::onCreate() {
    progress_ = &PlayerProgress::of(*this);
    // Read once, so a factor that changes later has no effect on this panel until it is created
    // again.
    contractBonus_ = ContractBonus::IncomeFactor(engine().settings());
    writeMoneyAndLevel();

    MoneyButton::OnMoneyButtonPressedInCrementScore.subscribe(
        this, &UIScript::MoneyButton_OnMoneyButtonPressed);
    DisbaledDigBricks::OnBrickDisabled.subscribe(this,
                                                 &UIScript::DisbaledDigBricks_OnBrickDisabled);
    MoneyButton::OnMoneyButtonPressedDecrementScore.subscribe(
        this, &UIScript::MoneyButton_OnMoneyButtonPressedDecrementScore);
    SpeedButton::OnSpeedButtonPressedDecrementScore.subscribe(
        this, &UIScript::SpeedButton_OnSpeedButtonPressedDecrementScore);

    if (UiLabel* diamonds = _dimondScore.get()) diamonds->setText(" 0");
    showRentLooks(progress().rent.price <= progress().money);
    writePrices();
}

void UIScript::onUpdate() {
    writeMoneyAndLevel();
    writePrices();
    // A price equal to the money counts as affordable: 50 with 50 in hand keeps the button live.
    // This matches RentACarPointerDown, which turns a press away only when the price is above the
    // money.
    if (progress().rent.price <= progress().money) {
        setShown(_renCarController, true);
        setShown(_rentCarNotPressed, true);
        setShown(_rentCarDisabled, false);
    } else {
        setShown(_renCarController, false);
        setShown(_rentCarDisabled, true);
    }
}

void UIScript::RentACarPointerDown() {
    // The touchable part is refreshed once a frame: a second finger in the same frame, or a
    // scripted call, arrives here with the price above the money. Never buy on credit.
    PlayerProgress& player = progress();
    if (player.rent.price > player.money) return;
    setShown(rentCarGuide, false);
    setShown(rentcarGuideBackground, false);
    pay(player, player.rent.price);
    setShown(_rentCarNotPressed, false);
    setShown(_rentCarDisabled, false);
    // The garage hears of the car with the money taken and the level and price not yet raised.
    OnRentCarButtonPressed.raise();
    advanceRent(player);
    // Written at once rather than in the next frame. It goes through the same levelShown_ as
    // writeMoneyAndLevel, so both agree on what the label holds.
    levelShown_.write(_levelText, " Lvl ", player.rent.level);
    showRentLooks(player.rent.price < player.money);
}

void UIScript::RentAPointerUp() {
    writePrices();
}

void UIScript::onPause(bool /*paused*/) {
    store();
}

void UIScript::onQuit() {
    store();
    // The events are static and can outlive the panel, so each subscription made in onCreate needs
    // its match here; one left behind would call into a panel that is gone.
    DisbaledDigBricks::OnBrickDisabled.unsubscribe(this,
                                                   &UIScript::DisbaledDigBricks_OnBrickDisabled);
    MoneyButton::OnMoneyButtonPressedInCrementScore.unsubscribe(
        this, &UIScript::MoneyButton_OnMoneyButtonPressed);
    MoneyButton::OnMoneyButtonPressedDecrementScore.unsubscribe(
        this, &UIScript::MoneyButton_OnMoneyButtonPressedDecrementScore);
    SpeedButton::OnSpeedButtonPressedDecrementScore.unsubscribe(
        this, &UIScript::SpeedButton_OnSpeedButtonPressedDecrementScore);
}

void UIScript::MoneyButton_OnMoneyButtonPressed(float income) {
    // Sets the rate only; the upgrade's price arrives separately, through the decrement event.
    progress().incomePerBrick = income;
}

void UIScript::DisbaledDigBricks_OnBrickDisabled() {
    // The event carries no amount, so the brick is paid from the progress as it stands now, with
    // the contract factor.
    earnBrick(progress(), contractBonus_);
}

void UIScript::MoneyButton_OnMoneyButtonPressedDecrementScore(float price) {
    // No check against the money is made here: the button raising the event has to settle that
    // first.
    pay(progress(), price);
}

void UIScript::SpeedButton_OnSpeedButtonPressedDecrementScore(float price) {
    pay(progress(), price);
}

// On creation and after a rental; the per-frame step also hides the disabled look.
void UIScript::showRentLooks(bool affordable) {
    if (affordable) {
        setShown(_rentCarNotPressed, true);
        setShown(_renCarController, true);
    } else {
        setShown(_renCarController, false);
        setShown(_rentCarDisabled, true);
    }
}

void UIScript::writeMoneyAndLevel() {
    levelShown_.write(_levelText, " Lvl ", progress().rent.level);
    scoreShown_.write(_score, " ", progress().money);
}

void UIScript::writePrices() {
    pricesShown_.write(_rentCarDisabledScore, _rentCarPressedScore, _rentCarNotPressedScore,
                       progress().rent.price);
}

void UIScript::store() {
    progress().save(engine().settings());
}

}  // namespace regolith
