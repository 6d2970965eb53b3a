// MoneyButton, the income upgrade: each purchase costs the price, raises the money earned per dug
// brick by 4 and the income level by 1, and makes the next purchase dearer (the track is held by
// the player's progress). Affordable while its
// price is at most the score panel's money. Listens to nothing.
// Raises, per purchase in this order: OnMoneyButtonPressedDecrementScore (the price),
// OnMoneyGetForPopUp and OnMoneyButtonPressedInCrementScore (the new income per brick).
#pragma once

#include "economy/price_labels.h"
#include "economy/shown_number.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/ui_label.h"
#include "progress/player_progress.h"

namespace regolith {

class Registry;
class UIScript;

class MoneyButton : public Component {
  public:
    static inline Event<float> OnMoneyButtonPressedInCrementScore;
    static inline Event<float> OnMoneyButtonPressedDecrementScore;
    Event<float> OnMoneyGetForPopUp;

    // Bound in the scene to the pointer events of the button's touchable part.
    void MoneyButtonPointerDown();
    void MoneyButtonPointerUp();

    void onCreate() override;
    void onUpdate() override;
    void onPause(bool paused) override;
    void onQuit() override;

  private:
    friend void registerEconomy(Registry&);

    void writeLabels();
    void store();

    Ref<SceneObject> _moneyNotPressed;
    Ref<SceneObject> _moneyDisabled;
    Ref<SceneObject> _moneyController;
    Ref<UiLabel> _moneyDisabledScore;
    Ref<UiLabel> _moneyPressedScore;
    Ref<UiLabel> _moneyNotPressedScore;
    Ref<UiLabel> _levelText;
    // The price ("score"), its step ("addScore"), the level ("levelScore") and the income per
    // brick ("popUpScore") are fields shown from here; bound on creation.
    PlayerProgress* progress_ = nullptr;
    // An operation may be called before the creation that binds it (a widget or a scenario step
    // reaching a component whose object is not active yet).
    PlayerProgress& progress() const { return PlayerProgress::of(*this, progress_); }
    Ref<UIScript> _ui;
    // What the labels last showed, so that a frame re-formats only a changed number.
    ShownNumber levelShown_;
    PriceLabels pricesShown_;
};

}  // namespace regolith
