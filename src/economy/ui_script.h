// UIScript, the score panel: shows the money (held by the player's progress) with the rent level
// and the diamonds, takes the income of every dug brick and the price of every upgrade, and runs
// the "Rent a car" button (each rental costs the rent price, raises the level, dearer next).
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
#include "progress/player_progress.h"
#include "scenes/level_source.h"

namespace regolith {

class Registry;

class UIScript : public LevelSource {
  public:
    static inline Event<> OnRentCarButtonPressed;

    double Score() const { return progress().money; }
    float LeveleScore() const override { return progress().rent.level; }
    float IncomePerBrick() const { return progress().incomePerBrick; }
    // Money earned outside the quarry's bricks (while away); stored with the rest at the next
    // pause, quit or autosave.
    void AddMoney(double money) { progress().money += money; }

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
    // The money ("score"), the rent level ("levelScore"), the rent price ("rentCarScore") and its
    // step ("adRentCarScore"), and the income per brick ("incrementScoreWithMoneyButton") are
    // fields shown from here; bound on creation.
    PlayerProgress* progress_ = nullptr;
    // An operation may be called before the creation that binds it (a widget or a scenario step
    // reaching a component whose object is not active yet).
    PlayerProgress& progress() const { return PlayerProgress::of(*this, progress_); }
    float contractBonus_ = 1;  // what earlier contracts add to every brick
    // What the labels last showed, so that a frame re-formats only a changed number.
    ShownNumber levelShown_;
    ShownNumber scoreShown_;
    PriceLabels pricesShown_;
};

}  // namespace regolith
