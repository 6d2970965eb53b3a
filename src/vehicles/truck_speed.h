// The speed rules both truck kinds share, around the speed a truck keeps (its `_speed` field): it
// follows each speed the player buys until a purchase finds it at `lastFollowed` or more, after
// which it stops listening; and every touch adds `boost` until the truck's own routine takes it
// back after `boostSeconds` of real time. A deactivation stops those routines before they end, so
// the boosts still running are counted and taken back at once.
#pragma once

namespace regolith {

class TruckSpeed {
  public:
    struct Rules {
        float lastFollowed;   // a purchase that finds the speed at this or more is ignored
        float boost;          // added per touch
        double boostSeconds;  // how long a touch's boost lasts, in seconds of real time
    };

    explicit constexpr TruckSpeed(Rules rules) : rules_(rules) {}

    // A purchase of `bought`: the truck takes it, or, once fast enough, stops following (false:
    // unsubscribe).
    bool followPurchase(float& speed, float bought);
    bool followsPurchases() const { return following_; }

    // A touch: the boost is on until endBoost, which the truck's routine calls after
    // boostSeconds().
    void startBoost(float& speed);
    void endBoost(float& speed);
    // The truck is deactivated: the boosts whose routines were stopped are taken back.
    void dropBoosts(float& speed);
    double boostSeconds() const { return rules_.boostSeconds; }

  private:
    Rules rules_;
    int pendingBoosts_ = 0;
    bool following_ = true;
};

}  // namespace regolith
