// What a time away earns: the seconds since the game was left, counted from a minute on and up to
// eight hours, at the rate the player was earning when they left. Pure, so that the rules can be
// tested on their own and the call that pays can live wherever the money does.
#pragma once

namespace regolith {

struct AwayReckoning {
    static constexpr double kLeastSeconds = 60;            // a shorter absence is no absence
    static constexpr double kMostSeconds = 8 * 60 * 60.0;  // a longer one earns no more

    double secondsAway = 0;     // since leaving, 0 when the clock went backwards
    double secondsCounted = 0;  // what earns: secondsAway capped at kMostSeconds
    float money = 0;
    bool offered = false;  // long enough away with something earned
};

// `leftAt` and `now` in seconds on the same wall clock; a clock earlier than `leftAt` (changed by
// hand, a wrong zone) earns nothing rather than a negative or a huge sum.
AwayReckoning reckonAway(double leftAt, double now, float moneyPerMinute);

}  // namespace regolith
