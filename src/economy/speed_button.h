// SpeedButton, the speed upgrade: each purchase costs the price, adds `speed` to both truck speeds
// (held, with the price track, by the player's progress) and 1 to the speed level, and makes the
// next purchase dearer. Affordable while its price is at most the score
// panel's money. Listens to nothing. Raises, per purchase in this order, once both speeds are
// raised: OnSpeedButtonPressedDecrementScore (the price), OnSpeedButtonPressed (the two speeds).
#pragma once

#include "economy/price_labels.h"
#include "economy/shown_number.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/ui_label.h"
#include "progress/player_progress.h"
#include "vehicles/truck_speeds.h"

namespace regolith {

class Registry;
class UIScript;

class SpeedButton : public Component {
  public:
    // Digging speed, carrying speed. The event is held below the economy, for the trucks
    // (vehicles/truck_speeds.h); this name is the same object.
    static inline Event<float, float>& OnSpeedButtonPressed = TruckSpeeds::OnSpeedButtonPressed;
    static inline Event<float> OnSpeedButtonPressedDecrementScore;

    // Bound in the scene to the pointer events of the button's touchable part.
    void SpeedButtonPointerDown();
    void SpeedButtonPointerUp();

    void onCreate() override;
    void onUpdate() override;
    void onPause(bool paused) override;
    void onQuit() override;

  private:
    friend void registerEconomy(Registry&);

    void writeLabels();
    void store();

    Ref<SceneObject> _speedNotPressed;
    Ref<SceneObject> _speedDisabled;
    Ref<SceneObject> _speedController;
    Ref<UiLabel> _speedDisabledScore;
    Ref<UiLabel> _speedPressedScore;
    Ref<UiLabel> _speedNotPressedScore;
    Ref<UiLabel> _levelText;
    Ref<UIScript> _ui;
    float speed = 0.05f;  // added to both truck speeds at each purchase
    // The price ("speedScore"), its step ("adSpeedScore") and the level ("levelScore") are fields
    // shown from here; bound on creation.
    PlayerProgress* progress_ = nullptr;
    // An operation may be called before the creation that binds it (a widget or a scenario step
    // reaching a component whose object is not active yet).
    PlayerProgress& progress() const { return PlayerProgress::of(*this, progress_); }
    // What the labels last showed, so that a frame re-formats only a changed number.
    ShownNumber levelShown_;
    PriceLabels pricesShown_;
};

}  // namespace regolith
