// How an autoplay player plays: how often it buys and taps and how often it closes and reopens the
// game. Intervals are virtual seconds; a spread draws each wait from base - spread to base + spread
// with the run's seed, so that a casual player is not a metronome.
#pragma once

#include <string>
#include <string_view>

namespace regolith {

struct AutoplayInterval {
    double base = 0;  // 0: never
    double spread = 0;
};

struct AutoplayProfile {
    std::string name;
    bool buys = false;
    // 0 with buys set: buys the moment an upgrade becomes affordable.
    AutoplayInterval buyEvery;
    AutoplayInterval tapEvery;
    AutoplayInterval restartEvery;

    // "idle", "casual" or "active"; throws std::invalid_argument naming the profiles otherwise.
    static AutoplayProfile named(std::string_view name);
};

}  // namespace regolith
