/*
 * Flies a fixed pool of coins, the object's own children, from a given rectangle to the target.
 * Entry i of flights_ belongs to child i, so the children must keep their order, and an age below
 * 0 marks a free coin. Send claims free coins, onUpdate ages them and frees those that arrive, and
 * flying_ counts the claimed ones so that an idle frame returns at once.
 */
#include "feedback/coin_burst.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace regolith {

namespace {

Vec2 centreOf(const Rect& rect) {
    return rect.min + rect.size * 0.5f;
}

}  // namespace

void CoinBurst::onCreate() {
    flights_.assign(object().childCount(), Flight{});
    for (std::size_t coin = 0; coin < object().childCount(); ++coin)
        object().child(coin).setActive(false);
}

void CoinBurst::Send(const Rect& from) {
    const UiRect* own = object().getComponent<UiRect>();
    const UiRect* target = _target.get();
    if (!own || !target) return;
    const Rect area = own->screenRect();
    const float scale = own->pixelScale();
    if (scale <= 0) return;
    // Screen points become offsets from this rectangle's min corner in its own units: with the
    // corner at 100, a centre at 300 and a scale of 2, the coordinate is 100.
    const Vec2 start = (centreOf(from) - area.min) / scale;
    const Vec2 end = (centreOf(target->screenRect()) - area.min) / scale;
    int sent = 0;
    // Coins still in flight are passed over, so a burst soon after another may send fewer than
    // coinsPerBurst, or none.
    for (std::size_t coin = 0; coin < flights_.size() && sent < coinsPerBurst; ++coin) {
        Flight& flight = flights_[coin];
        if (flight.age >= 0) continue;
        // Fanned out left and right of the straight line, the same fan every burst.
        const float side = static_cast<float>(sent) / std::max(1, coinsPerBurst - 1) - 0.5f;
        // With five coins side runs from -0.5 to 0.5 in steps of 0.25, and the vertical bend is 1,
        // 0.75, 0.5, 0.75 and 1 times spread. A single coin gets side -0.5.
        flight = Flight{start, end, Vec2{side * spread, spread * (0.5f + std::abs(side))},
                        static_cast<float>(sent) * stagger, 0};
        object().child(coin).setActive(true);
        place(coin, flight, 0);
        ++sent;
        ++flying_;
    }
}

void CoinBurst::onUpdate() {
    if (flying_ == 0) return;
    const float deltaTime = engine().time().deltaTime;
    for (std::size_t coin = 0; coin < flights_.size(); ++coin) {
        Flight& flight = flights_[coin];
        if (flight.age < 0) continue;
        flight.age += deltaTime;
        // Negative while the coin waits out its delay; the clamp in the place call below then
        // holds it at the start.
        const float progress = flightSeconds > 0 ? (flight.age - flight.delay) / flightSeconds : 1;
        if (progress >= 1) {
            flight.age = -1;
            --flying_;
            object().child(coin).setActive(false);
            continue;
        }
        place(coin, flight, std::max(0.0f, progress));
    }
}

// Quick out of the button, slowing into the money box, along a bent path.
void CoinBurst::place(std::size_t coin, const Flight& flight, float progress) {
    UiRect* rect = object().child(coin).getComponent<UiRect>();
    if (!rect) return;
    // Half the time covers 0.75 of the way. The bend uses the sine of the same eased value, so it
    // vanishes at both ends and the coin lands on the target.
    const float eased = 1 - (1 - progress) * (1 - progress);
    const Vec2 line = flight.from + (flight.to - flight.from) * eased;
    rect->setAnchoredPosition(line + flight.bend * std::sin(3.14159265f * eased));
    rect->setScale(progress < 0.15f ? 0.5f + progress / 0.15f * 0.5f : 1 - 0.35f * eased);
}

}  // namespace regolith
