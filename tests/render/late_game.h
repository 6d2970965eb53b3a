// A progress as the stored settings keep it late in a game: the game scene seen, every vehicle
// rented, every building standing (a stored building index past the last reads as the last) and
// money to spend. For the tests and benchmarks that play the complete city.
#pragma once

#include "platform/stored_settings.h"

namespace regolith {

inline void storeLateGame(StoredSettings& settings) {
    settings.setInt("scene", 1);
    settings.setInt("generalIndex", 10000);
    settings.setInt("truckCount", 39);
    settings.setFloat("score", 250000);
}

}  // namespace regolith
