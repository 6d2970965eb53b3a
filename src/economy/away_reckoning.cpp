/*
 * Turns two clock readings and a pace into an offer; each early return leaves the fields not yet
 * reached at zero and offered false.
 */
#include "economy/away_reckoning.h"

#include <algorithm>
#include <cmath>

namespace regolith {

AwayReckoning reckonAway(double leftAt, double now, float moneyPerMinute) {
    AwayReckoning reckoning;
    if (!std::isfinite(leftAt) || !std::isfinite(now) || now < leftAt) return reckoning;
    reckoning.secondsAway = now - leftAt;
    if (reckoning.secondsAway < AwayReckoning::kLeastSeconds) return reckoning;
    reckoning.secondsCounted = std::min(reckoning.secondsAway, AwayReckoning::kMostSeconds);
    if (!std::isfinite(moneyPerMinute) || moneyPerMinute <= 0) return reckoning;
    // At 30 a minute, ten hours away count as 28800 s and give 14400; a result below 1 floors to 0
    // and is not offered.
    reckoning.money =
        static_cast<float>(std::floor(moneyPerMinute * reckoning.secondsCounted / 60));
    reckoning.offered = reckoning.money > 0;
    return reckoning;
}

}  // namespace regolith
