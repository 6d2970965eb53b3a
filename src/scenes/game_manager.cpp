#include "scenes/game_manager.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine.h"
#include "platform/number_text.h"

namespace regolith {

std::int32_t GameManager::levelForSdk(float rentLevel) {
    // nearbyint rounds in the default mode, to nearest with ties to even (2.5 -> 2, 3.5 -> 4).
    // The range test is made on the rounded value in double, before any conversion: a float
    // outside the int range converted to int is undefined, not merely wrong.
    const double rounded = std::nearbyint(static_cast<double>(rentLevel));
    if (!(rounded >= static_cast<double>(INT32_MIN) && rounded <= static_cast<double>(INT32_MAX)))
        throw std::overflow_error("rent level " + numberText(rentLevel) +
                                  " does not fit the publisher SDK's 32-bit level");
    return static_cast<std::int32_t>(rounded);
}

void GameManager::onCreate() {
    instance_ = this;
}

void GameManager::onEnable() {
    hasWon = false;
    engine().sdk().gameStarted(levelForSdk(uIScript->LeveleScore()));
}

void GameManager::onDisable() {
    hasWon = true;
    engine().sdk().gameFinished(hasWon, 0);
}

}  // namespace regolith
