#include "app/stored_progress_check.h"

#include <cmath>
#include <limits>

#include "platform/stored_settings.h"

namespace regolith {

namespace {

constexpr double kLargestFloat = std::numeric_limits<float>::max();
// No site holds this many buildings, layers or vehicles; each component clamps to its own site.
constexpr double kFarthestIndex = 100000;
// The lowest price of the income and speed upgrades; a stored 0 is raised to it.
constexpr double kLowestUpgradePrice = 500;

}  // namespace

const std::vector<StoredProgressCheck::Range>& StoredProgressCheck::ranges() {
    static const std::vector<Range> table = {
        {"score", false, 0, kLargestFloat, false},
        {"rentLevel", false, 0, kLargestFloat, false},
        {"rentCar", false, 0, kLargestFloat, false},
        {"popup", false, 0, kLargestFloat, false},
        {"moneyScore", false, kLowestUpgradePrice, kLargestFloat, true},
        {"level", false, 0, kLargestFloat, false},
        {"speed", false, 0, kLargestFloat, false},
        {"carrySpeed", false, 0, kLargestFloat, false},
        {"speedScore", false, kLowestUpgradePrice, kLargestFloat, true},
        {"speedLevel", false, 0, kLargestFloat, false},
        {"scene", true, 0, 1, false},
        {"truckCount", true, 0, kFarthestIndex, false},
        {"Buldozer", true, 0, kFarthestIndex, false},
        {"Truck", true, 0, kFarthestIndex, false},
        {"ParentLayerIndex", true, 0, kFarthestIndex, false},
        {"generalIndex", true, 0, kFarthestIndex, false},
    };
    return table;
}

bool StoredProgressCheck::inRange(const Range& range, double value) {
    if (!std::isfinite(value)) return false;
    if (range.zeroIsMissing && value == 0) return true;
    return value >= range.lowest && value <= range.highest;
}

std::vector<std::string> StoredProgressCheck::apply(StoredSettings& settings) {
    std::vector<std::string> refused;
    for (const Range& range : ranges()) {
        const bool stored =
            range.integer ? settings.hasInt(range.key) : settings.hasFloat(range.key);
        if (!stored) continue;
        const double value = range.integer ? settings.getInt(range.key)
                                           : static_cast<double>(settings.getFloat(range.key));
        if (!inRange(range, value)) refused.emplace_back(range.key);
    }
    if (refused.empty()) return refused;
    // The copy first: it keeps the file as it stood, the bad entries with it.
    settings.keepCopyAside(refused);
    for (const std::string& key : refused) {
        if (settings.hasInt(key)) settings.setInt(key, 0);
        if (settings.hasFloat(key)) settings.setFloat(key, 0.0f);
    }
    settings.save();
    return refused;
}

}  // namespace regolith
