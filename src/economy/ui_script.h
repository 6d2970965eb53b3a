// UIScript, the score panel: owns the money, shows it with the rent level and the diamonds, and
// runs the "Rent a car" button (each rental costs the rent price, raises the level, dearer next).
// Listens to: MoneyButton::OnMoneyButtonPressedInCrementScore, DisbaledDigBricks::OnBrickDisabled,
// MoneyButton::OnMoneyButtonPressedDecrementScore, SpeedButton::OnSpeedButtonPressedDecrementScore.
// Raises: OnRentCarButtonPressed, once per rental.
#pragma once

#include "economy/price_labels.h"
#include "economy/shown_number.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/ui_label.h"
#include "scenes/level_source.h"

namespace regolith {

class Registry;

class UIScript : public LevelSource {
  public:
    static inline Event<> OnRentCarButtonPressed;

    float Score() const { return score; }
    float LeveleScore() const override { return levelScore; }
    float IncomePerBrick() const { return incrementScoreWithMoneyButton; }
    // Money earned outside the quarry's bricks (while away); stored with the rest at the next
    // pause, quit or autosave.
    void AddMoney(float money) { score += money; }

    // Bound in the scene to the pointer events of the rent button's touchable part.
    void RentACarPointerDown();
    void RentAPointerUp();

    void onCreate() override;
    void onUpdate() override;
    void onPause(bool paused) override;
    void onQuit() override;

  private:
    friend void registerEconomy(Registry&);

    void MoneyButton_OnMoneyButtonPressed(float income);
    void DisbaledDigBricks_OnBrickDisabled();
    void MoneyButton_OnMoneyButtonPressedDecrementScore(float price);
    void SpeedButton_OnSpeedButtonPressedDecrementScore(float price);

    void showRentLooks(bool affordable);
    void writeMoneyAndLevel();
    void writePrices();
    void store();

    Ref<SceneObject> rentCarGuide;
    Ref<SceneObject> rentcarGuideBackground;
    Ref<SceneObject> _rentCarNotPressed;
    Ref<SceneObject> _rentCarDisabled;
    Ref<SceneObject> _renCarController;
    Ref<UiLabel> _rentCarDisabledScore;
    Ref<UiLabel> _rentCarNotPressedScore;
    Ref<UiLabel> _rentCarPressedScore;
    Ref<UiLabel> _levelText;
    Ref<UiLabel> _score;
    Ref<UiLabel> _dimondScore;
    float score = 0;
    float levelScore = 1;
    float rentCarScore = 0;
    float incrementScoreWithMoneyButton = 6;
    float adRentCarScore = 500;
    // What the labels last showed, so that a frame re-formats only a changed number.
    ShownNumber levelShown_;
    ShownNumber scoreShown_;
    PriceLabels pricesShown_;
};

}  // namespace regolith
