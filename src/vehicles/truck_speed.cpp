/*
 * Adjusts a speed that the caller owns, keeping here only the rules, the count of running boosts
 * and whether purchases are still followed.
 */
#include "vehicles/truck_speed.h"

namespace regolith {

bool TruckSpeed::followPurchase(float& speed, float bought) {
    if (speed < rules_.lastFollowed) {
        speed = bought;
        return true;
    }
    following_ = false;
    return false;
}

void TruckSpeed::startBoost(float& speed) {
    speed += rules_.boost;
    ++pendingBoosts_;
}

void TruckSpeed::endBoost(float& speed) {
    speed -= rules_.boost;
    --pendingBoosts_;
}

// With a boost of 2 and three pending, 6 comes off; zeroing the count makes a repeated call
// subtract nothing.
void TruckSpeed::dropBoosts(float& speed) {
    speed -= rules_.boost * static_cast<float>(pendingBoosts_);
    pendingBoosts_ = 0;
}

}  // namespace regolith
