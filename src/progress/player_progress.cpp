/*
 * Moves the player's progress between the stored settings and one object shared by the scene.
 * Loading treats 0 as a missing entry where a default applies, and saving writes the same keys
 * back, so a key must match in both places. The of() functions create the progress on first use,
 * while findIn() just looks for it and may return null.
 */
#include "progress/player_progress.h"

#include <algorithm>
#include <limits>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/stored_settings.h"

namespace regolith {

PlayerProgress PlayerProgress::load(const StoredSettings& stored) {
    PlayerProgress progress;
    progress.loadMoney(stored);
    progress.loadUpgrades(stored);
    progress.loadSpeeds(stored);
    progress.loadFleet(stored);
    progress.loadSite(stored);
    return progress;
}

void PlayerProgress::loadMoney(const StoredSettings& stored) {
    money = stored.getFloat("score");
    // A stored income of 0 cannot be told from a missing one; both become 6.
    incomePerBrick = stored.getFloat("popup");
    if (incomePerBrick == 0) incomePerBrick = kStartIncome;
}

// A price below the lowest is raised to it; the rent price has no lowest (the first car of a
// first start is free).
void PlayerProgress::loadUpgrades(const StoredSettings& stored) {
    // The step is not read, so it keeps its default of 500. With a lowest price of 500, a stored 0
    // or 300 loads as 500 and 1500 stays 1500; a level of 0 becomes 1.
    const auto track = [&](const char* priceKey, const char* levelKey, float lowest) {
        PriceTrack loaded;
        loaded.price = stored.getFloat(priceKey);
        if (loaded.price < lowest) loaded.price = lowest;
        loaded.level = stored.getFloat(levelKey);
        if (loaded.level == 0) loaded.level = 1;
        return loaded;
    };
    income = track("moneyScore", "level", kLowestUpgradePrice);
    speed = track("speedScore", "speedLevel", kLowestUpgradePrice);
    // No number is less than minus infinity, so the stored price passes unchanged, 0 included.
    rent = track("rentCar", "rentLevel", -std::numeric_limits<float>::infinity());
}

void PlayerProgress::loadSpeeds(const StoredSettings& stored) {
    // Each speed falls back on its own: a missing dig speed becomes 5 even when a carry speed is
    // stored.
    speeds.dig = stored.getFloat("speed");
    if (speeds.dig == 0) speeds.dig = kStartSpeeds.dig;
    speeds.carry = stored.getFloat("carrySpeed");
    if (speeds.carry == 0) speeds.carry = kStartSpeeds.carry;
}

void PlayerProgress::loadFleet(const StoredSettings& stored) {
    // Zeros are kept here, since 0 is a meaningful count.
    fleet.lastActive = stored.getInt("truckCount");
    fleet.bulldozers = stored.getInt("Buldozer");
    fleet.trucks = stored.getInt("Truck");
}

void PlayerProgress::loadSite(const StoredSettings& stored) {
    building = stored.getInt("generalIndex");
    layer = stored.getInt("ParentLayerIndex");
}

void PlayerProgress::save(StoredSettings& stored) const {
    // The store takes a float, so large amounts are rounded: 16,777,217 is written as 16,777,216.
    stored.setFloat("score", static_cast<float>(money));
    stored.setFloat("popup", incomePerBrick);
    stored.setFloat("moneyScore", income.price);
    stored.setFloat("level", income.level);
    stored.setFloat("speedScore", speed.price);
    stored.setFloat("speedLevel", speed.level);
    stored.setFloat("rentCar", rent.price);
    stored.setFloat("rentLevel", rent.level);
    stored.setFloat("speed", speeds.dig);
    stored.setFloat("carrySpeed", speeds.carry);
    stored.setInt("truckCount", fleet.lastActive);
    stored.setInt("Buldozer", fleet.bulldozers);
    stored.setInt("Truck", fleet.trucks);
    stored.setInt("ParentLayerIndex", layer);
    stored.save();
}

void PlayerProgress::saveBuilding(StoredSettings& stored, int finishedIndex) {
    // With building at 3, finishing index 1 leaves it at 3, and finishing index 3 moves it to 4.
    building = std::max(building, finishedIndex + 1);
    stored.setInt("generalIndex", building);
    stored.save();
}

PlayerProgress& PlayerProgress::of(Scene& scene) {
    // The loader runs when the scene holds no progress yet; later calls return the same object,
    // without reading the store again.
    return scene.shared<PlayerProgress>([&] { return load(scene.engine().settings()); });
}

PlayerProgress& PlayerProgress::of(Component& component) {
    if (!component.attached()) {
        // A component outside any scene is a type's sample, listing its fields' defaults: it
        // shows a first start, and nothing set on it outlives the call.
        static PlayerProgress firstStart;
        // Reset at each call, so components outside a scene share one object, and a reference kept
        // from an earlier call sees its values return to the defaults.
        firstStart = PlayerProgress{};
        return firstStart;
    }
    return of(component.object().scene());
}

const PlayerProgress* PlayerProgress::findIn(const Scene& scene) {
    return scene.findShared<PlayerProgress>();
}

const PlayerProgress* PlayerProgress::findIn(const Engine& engine) {
    // The scene is asked for after hasScene() confirms there is one.
    return engine.hasScene() ? findIn(engine.scene()) : nullptr;
}

}  // namespace regolith
