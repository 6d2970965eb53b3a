/*
 * Builds a player profile from its name by changing a default one, in which nothing is bought and
 * each interval means never.
 */
#include "app/autoplay_profile.h"

#include <stdexcept>

namespace regolith {

AutoplayProfile AutoplayProfile::named(std::string_view name) {
    AutoplayProfile profile;
    profile.name = name;
    if (name == "idle") return profile;
    if (name == "casual") {
        profile.buys = true;
        // Waits from 120 to 240 seconds.
        profile.buyEvery = {180, 60};
        profile.tapEvery = {30, 20};
        profile.restartEvery = {3600, 600};
        return profile;
    }
    if (name == "active") {
        // buyEvery stays 0, so it buys without waiting.
        profile.buys = true;
        profile.tapEvery = {1, 0};
        return profile;
    }
    throw std::invalid_argument("--autoplay takes idle, casual or active, not '" +
                                std::string(name) + "'");
}

}  // namespace regolith
