// SpeedButton, the speed upgrade, and the keeper of the two truck speeds shared by the whole
// program: each purchase costs the price, adds `speed` to both truck speeds and 1 to the speed
// level, and makes the next purchase dearer. Affordable while its price is at most the score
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
#include "vehicles/truck_speeds.h"

namespace regolith {

class Registry;
class UIScript;

class SpeedButton : public Component {
  public:
    // Digging speed, carrying speed. The speeds and this event are held below the economy, for the
    // trucks (vehicles/truck_speeds.h); these names are the same objects.
    static inline Event<float, float>& OnSpeedButtonPressed = TruckSpeeds::OnSpeedButtonPressed;
    static inline Event<float> OnSpeedButtonPressedDecrementScore;

    static float GeneralSpeed() { return generalSpeed; }
    static float CarryGeneralSpeed() { return carryGeneralSpeed; }

    // Bound in the scene to the pointer events of the button's touchable part.
    void SpeedButtonPointerDown();
    void SpeedButtonPointerUp();

    void onCreate() override;
    void onUpdate() override;
    void onPause(bool paused) override;
    void onQuit() override;

  private:
    friend void registerEconomy(Registry&);

    static constexpr float kStartSpeed = TruckSpeeds::kStartSpeed;
    static constexpr float kStartCarrySpeed = TruckSpeeds::kStartCarrySpeed;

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
    float speedScore = 500;
    float adSpeedScore = 500;
    float speed = 0.05f;
    float levelScore = 1;
    static inline float& generalSpeed = TruckSpeeds::generalSpeed;
    static inline float& carryGeneralSpeed = TruckSpeeds::carryGeneralSpeed;
    // What the labels last showed, so that a frame re-formats only a changed number.
    ShownNumber levelShown_;
    PriceLabels pricesShown_;
};

}  // namespace regolith
