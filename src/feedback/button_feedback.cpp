/*
 * Animates an upgrade button in answer to purchases and refused taps. Each animation is a
 * countdown, popLeft_ or shakeLeft_, that an event or a tap sets to its full length; onUpdate runs
 * it down and hands the progress from 0 to 1 to showPop or showShake. Both compute the look afresh
 * from the rest state taken in onCreate, so progress 1 is also the way back to rest.
 */
#include "feedback/button_feedback.h"

#include <cmath>

#include "economy/money_button.h"
#include "economy/speed_button.h"
#include "economy/ui_script.h"
#include "feedback/coin_burst.h"
#include "platform/engine.h"
#include "platform/player_options.h"
#include "platform/scene_object.h"

namespace regolith {

namespace {

constexpr float kPi = 3.14159265f;
// With a shake of 0.4 s this makes 18 * 0.4 = 7.2 full swings.
constexpr float kShakesPerSecond = 18;

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

void ButtonFeedback::onCreate() {
    for (const Ref<UiRect>& look : _looks) {
        const UiRect* rect = look.get();
        // A missing look still gets an entry, because showShake pairs looks and rests by index.
        lookRests_.push_back(rect ? rect->anchoredPosition() : Vec2{0, 0});
    }
    if (const UiLabel* price = _disabledPrice.get()) priceRest_ = price->color();
}

void ButtonFeedback::onEnable() {
    // The events are static and reach the feedback of all three upgrades, so each handler first
    // compares its own kind with `upgrade`.
    MoneyButton::OnMoneyButtonPressedDecrementScore.subscribe(
        this, &ButtonFeedback::MoneyButton_OnMoneyButtonPressedDecrementScore);
    SpeedButton::OnSpeedButtonPressedDecrementScore.subscribe(
        this, &ButtonFeedback::SpeedButton_OnSpeedButtonPressedDecrementScore);
    UIScript::OnRentCarButtonPressed.subscribe(this,
                                               &ButtonFeedback::UIScript_OnRentCarButtonPressed);
}

// An animation cut short leaves the button at rest, not half swollen or shaken.
void ButtonFeedback::onDisable() {
    MoneyButton::OnMoneyButtonPressedDecrementScore.unsubscribe(
        this, &ButtonFeedback::MoneyButton_OnMoneyButtonPressedDecrementScore);
    SpeedButton::OnSpeedButtonPressedDecrementScore.unsubscribe(
        this, &ButtonFeedback::SpeedButton_OnSpeedButtonPressedDecrementScore);
    UIScript::OnRentCarButtonPressed.unsubscribe(this,
                                                 &ButtonFeedback::UIScript_OnRentCarButtonPressed);
    // Progress 1 alone restores the button: the swell's sine is back at 0 there, and the shake has
    // no distance or dimming left. Clearing the countdowns keeps a later onUpdate from resuming
    // the animation.
    popLeft_ = shakeLeft_ = 0;
    showPop(1);
    showShake(1);
}

void ButtonFeedback::MoneyButton_OnMoneyButtonPressedDecrementScore(float) {
    if (upgrade == Upgrade::Income) purchased();
}

void ButtonFeedback::SpeedButton_OnSpeedButtonPressedDecrementScore(float) {
    if (upgrade == Upgrade::Speed) purchased();
}

void ButtonFeedback::UIScript_OnRentCarButtonPressed() {
    if (upgrade == Upgrade::Rent) purchased();
}

void ButtonFeedback::purchased() {
    // Set before the reduced-motion test, so the button still swells when the coins are left out.
    // A purchase during a swell starts it over.
    popLeft_ = popSeconds;
    if (PlayerOptions::reduceMotion(engine().settings())) return;  // no coins flying
    if (CoinBurst* coins = _coins.get())
        if (const UiRect* button = object().getComponent<UiRect>())
            coins->Send(button->screenRect());
}

void ButtonFeedback::Refused() {
    shakeLeft_ = shakeSeconds;
}

void ButtonFeedback::onUpdate() {
    if (popLeft_ <= 0 && shakeLeft_ <= 0) return;
    const float deltaTime = engine().time().deltaTime;
    if (popLeft_ > 0) {
        popLeft_ = std::max(0.0f, popLeft_ - deltaTime);
        // Countdown to progress: with 0.1 s left of 0.25 s it is 1 - 0.4 = 0.6, which showPop
        // turns into a scale of about 1.095.
        showPop(popSeconds > 0 ? 1 - popLeft_ / popSeconds : 1);
    }
    if (shakeLeft_ > 0) {
        shakeLeft_ = std::max(0.0f, shakeLeft_ - deltaTime);
        showShake(shakeSeconds > 0 ? 1 - shakeLeft_ / shakeSeconds : 1);
    }
}

// Swells and settles back in one arch; at progress 1 the button is at its own size.
void ButtonFeedback::showPop(float progress) {
    const float scale = 1 + popGrowth * std::sin(kPi * std::clamp(progress, 0.0f, 1.0f));
    for (const Ref<UiRect>& look : _looks)
        if (UiRect* rect = look.get()) rect->setScale(scale);
}

// A quick side-to-side that dies away, with the price dimmed and coming back; with reduced motion
// only the price tells.
void ButtonFeedback::showShake(float progress) {
    // The share of the shake still to come, from 1 down to 0; it fades both the distance and the
    // dimming.
    const float left = 1 - std::clamp(progress, 0.0f, 1.0f);
    const float swing = PlayerOptions::reduceMotion(engine().settings())
                            ? 0.0f
                            : std::sin(2 * kPi * kShakesPerSecond * shakeSeconds * progress);
    // The offset is added to the rest position, not to the current one, so swings cannot add up to
    // a drift. Halfway through, left is 0.5 and swing about -0.59, which puts a look 16 * 0.5 *
    // 0.59, or about 4.7, to the left. The second bound covers a call made before onCreate has
    // filled the rests.
    for (std::size_t i = 0; i < _looks.size() && i < lookRests_.size(); ++i)
        if (UiRect* look = _looks[i].get())
            look->setAnchoredPosition(lookRests_[i] + Vec2{shakeDistance * left * swing, 0});
    // The blend starts at dimPrice, with left at 1, and ends on the label's own colour.
    if (UiLabel* price = _disabledPrice.get()) price->setColor(mix(priceRest_, dimPrice, left));
}

}  // namespace regolith
