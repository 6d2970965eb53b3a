// ButtonFeedback: what an upgrade button shows besides the purchase itself. A purchase pops the
// button (a short swell of its whole rectangle) and sends a burst of coins from it to the money; a
// tap on its disabled, unaffordable look shakes the button and flashes its price dim, the "can't
// afford" sign. Listens to its upgrade's purchase event (MoneyButton's or SpeedButton's
// ...DecrementScore, UIScript::OnRentCarButtonPressed) and Refused() (bound in the scene to the
// disabled look's widget). Raises nothing.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui_label.h"
#include "platform/ui_rect.h"

namespace regolith {

class CoinBurst;
class Registry;
template <class E>
struct EnumNames;

enum class Upgrade { Income, Speed, Rent };

template <>
struct EnumNames<Upgrade> {
    static constexpr std::array<std::pair<Upgrade, const char*>, 3> names{{
        {Upgrade::Income, "Income"},
        {Upgrade::Speed, "Speed"},
        {Upgrade::Rent, "Rent"},
    }};
};

class ButtonFeedback : public Component {
  public:
    void Refused();

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

    float popLeft() const { return popLeft_; }
    float shakeLeft() const { return shakeLeft_; }

  private:
    friend void registerFeedback(Registry&);

    void purchased();
    void MoneyButton_OnMoneyButtonPressedDecrementScore(float price);
    void SpeedButton_OnSpeedButtonPressedDecrementScore(float price);
    void UIScript_OnRentCarButtonPressed();
    void showPop(float progress);
    void showShake(float progress);

    Upgrade upgrade = Upgrade::Income;
    std::vector<Ref<UiRect>>
        _looks;             // what pops: the button's pressed, not-pressed, disabled looks
    Ref<UiRect> _disabled;  // the look that shakes
    Ref<UiLabel> _disabledPrice;
    Ref<CoinBurst> _coins;
    float popSeconds = 0.25f;
    float popGrowth = 0.1f;  // of the button's size, at the top of the swell
    float shakeSeconds = 0.4f;
    float shakeDistance = 16;  // reference pixels
    Color dimPrice{0.75f, 0.2f, 0.15f, 0.55f};

    float popLeft_ = 0;
    float shakeLeft_ = 0;
    std::vector<Vec2> lookRests_;  // where each look stands at rest
    Color priceRest_{1, 1, 1, 1};
};

}  // namespace regolith
