// The player's comfort options, stored as integers beside the other toggles (0 or missing: off)
// and saved at once when changed: "followConstruction" (the camera glides to each building as it
// opens), "reduceMotion" (no camera glides, shakes, coin bursts or big zoom scaling) and
// "textSize" (0 normal, 1 large: the screens' text and panels drawn larger). Read each frame
// where they matter, so a change shows at once.
#pragma once

#include <string_view>

namespace regolith {

class StoredSettings;

class PlayerOptions {
  public:
    static constexpr std::string_view kFollowConstructionKey = "followConstruction";
    static constexpr std::string_view kReduceMotionKey = "reduceMotion";
    static constexpr std::string_view kTextSizeKey = "textSize";
    static constexpr float kLargeTextScale = 1.2f;

    static bool followConstruction(const StoredSettings& settings);
    static bool reduceMotion(const StoredSettings& settings);
    static bool largeText(const StoredSettings& settings);
    // What the screens' text and panels are multiplied by: 1, or kLargeTextScale.
    static float textScale(const StoredSettings& settings);

    // Stores the option (1 or 0) and saves the store.
    static void set(StoredSettings& settings, std::string_view key, bool on);
    // Where the system asks for less motion (the browser's prefers-reduced-motion), a player who
    // has never chosen starts with reduced motion.
    static void preferReducedMotion(StoredSettings& settings);
};

}  // namespace regolith
