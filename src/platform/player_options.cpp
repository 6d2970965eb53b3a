/*
 * Turns stored integers into switches and a text scale, keeping no state: each query reads the
 * given settings again.
 */
#include "platform/player_options.h"

#include "platform/stored_settings.h"

namespace regolith {

bool PlayerOptions::followConstruction(const StoredSettings& settings) {
    return settings.getInt(kFollowConstructionKey) != 0;
}

bool PlayerOptions::reduceMotion(const StoredSettings& settings) {
    return settings.getInt(kReduceMotionKey) != 0;
}

// Any nonzero value counts as large, so a stored 2 also gives the 1.2 scale.
bool PlayerOptions::largeText(const StoredSettings& settings) {
    return settings.getInt(kTextSizeKey) != 0;
}

float PlayerOptions::textScale(const StoredSettings& settings) {
    return largeText(settings) ? kLargeTextScale : 1.0f;
}

void PlayerOptions::set(StoredSettings& settings, std::string_view key, bool on) {
    settings.setInt(key, on ? 1 : 0);
    settings.save();
}

// Tests for the key, not its value: a stored 0 is a choice too and stays.
void PlayerOptions::preferReducedMotion(StoredSettings& settings) {
    if (!settings.hasInt(kReduceMotionKey)) set(settings, kReduceMotionKey, true);
}

}  // namespace regolith
