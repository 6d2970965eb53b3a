#include "economy/ui_script.h"

#include "digging/disbaled_dig_bricks.h"
#include "economy/contract_bonus.h"
#include "economy/hud_parts.h"
#include "economy/money_button.h"
#include "economy/speed_button.h"
#include "platform/engine.h"

namespace regolith {

void UIScript::onCreate() {
    StoredSettings& stored = engine().settings();
    score = stored.getFloat("score");
    levelScore = stored.getFloat("rentLevel");
    rentCarScore = stored.getFloat("rentCar");
    incrementScoreWithMoneyButton = stored.getFloat("popup");
    if (incrementScoreWithMoneyButton == 0) incrementScoreWithMoneyButton = 6;
    if (levelScore == 0) levelScore = 1;
    contractBonus_ = ContractBonus::IncomeFactor(stored);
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
    showRentLooks(rentCarScore <= score);
    writePrices();
}

void UIScript::onUpdate() {
    writeMoneyAndLevel();
    writePrices();
    if (rentCarScore <= score) {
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
    if (rentCarScore > score) return;
    setShown(rentCarGuide, false);
    setShown(rentcarGuideBackground, false);
    score -= rentCarScore;
    setShown(_rentCarNotPressed, false);
    setShown(_rentCarDisabled, false);
    OnRentCarButtonPressed.raise();
    levelScore += 1;
    rentCarScore += adRentCarScore;
    levelShown_.write(_levelText, " Lvl ", levelScore);
    adRentCarScore += 1000;
    showRentLooks(rentCarScore < score);
}

void UIScript::RentAPointerUp() {
    writePrices();
}

void UIScript::onPause(bool /*paused*/) {
    store();
}

void UIScript::onQuit() {
    store();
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
    incrementScoreWithMoneyButton = income;
}

void UIScript::DisbaledDigBricks_OnBrickDisabled() {
    score += incrementScoreWithMoneyButton * contractBonus_;
}

void UIScript::MoneyButton_OnMoneyButtonPressedDecrementScore(float price) {
    score -= price;
}

void UIScript::SpeedButton_OnSpeedButtonPressedDecrementScore(float price) {
    score -= price;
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
    levelShown_.write(_levelText, " Lvl ", levelScore);
    scoreShown_.write(_score, " ", score);
}

void UIScript::writePrices() {
    pricesShown_.write(_rentCarDisabledScore, _rentCarPressedScore, _rentCarNotPressedScore,
                       rentCarScore);
}

void UIScript::store() {
    StoredSettings& stored = engine().settings();
    stored.setFloat("rentCar", rentCarScore);
    stored.setFloat("score", score);
    stored.setFloat("rentLevel", levelScore);
    stored.save();
}

}  // namespace regolith
