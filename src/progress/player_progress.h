// The player's progress in the game scene, held once: the money, the income per brick, the three
// upgrades' price tracks, the two truck speeds, the fleet, the building under construction and the
// quarry layer. The game scene's components are views and callers of it; it is loaded from the
// stored settings once, by the first component that asks for it, and saved with one function.
// Raises nothing: the purchases' events stay with the buttons that raise them.
#pragma once

namespace regolith {

class Component;
class Engine;
class Scene;
class StoredSettings;

// An upgrade's price, how much the next purchase raises it (not stored: it starts again at 500 in
// every game scene) and its level.
struct PriceTrack {
    float price = 0;
    float step = 500;
    float level = 1;
};

struct BoughtSpeeds {
    float dig = 5;    // "speed"
    float carry = 7;  // "carrySpeed"
};

struct Fleet {
    int lastActive = 0;  // "truckCount": the place in the garage of the last vehicle put to work
    int bulldozers = 0;  // "Buldozer"; 0 means a first start
    int trucks = 0;      // "Truck"
};

class PlayerProgress {
  public:
    static constexpr float kStartIncome = 6;
    static constexpr float kLowestUpgradePrice = 500;
    static constexpr BoughtSpeeds kStartSpeeds{};

    // Every stored entry of the player's progress, each group with its default for a missing (0)
    // entry.
    static PlayerProgress load(const StoredSettings& stored);
    // What a pause, a resume and a quit store: every entry but "generalIndex", which the city
    // stores at its own moment (saveBuilding). Then saves the store.
    void save(StoredSettings& stored) const;
    // "generalIndex" once a building's brick positions have run out. Buildings shared by several
    // trucks finish out of order, so one can finish after a later one stored its number; storing
    // it anyway would take the progress back, and a restart would raise finished buildings again:
    // the stored number only moves forward.
    void saveBuilding(StoredSettings& stored, int finishedIndex);

    // The progress of the scene the component is in, loaded from the engine's store when first
    // asked for; it lives as long as that scene. A component in no scene sees a first start.
    static PlayerProgress& of(Scene& scene);
    static PlayerProgress& of(Component& component);
    // For a view's accessors: the progress bound on creation, or before that the one of its
    // scene (another component may ask first).
    static PlayerProgress& of(const Component& component, PlayerProgress* bound) {
        return bound ? *bound : of(const_cast<Component&>(component));
    }
    // Null while no component of the scene has asked for it (the intro, the loading scene).
    static const PlayerProgress* findIn(const Scene& scene);
    static const PlayerProgress* findIn(const Engine& engine);  // in its current scene

    double money = 0;  // "score": a double, so that every whole unit counts past 16,777,216
    float incomePerBrick = kStartIncome;     // "popup"
    PriceTrack income{kLowestUpgradePrice};  // "moneyScore", "level"
    PriceTrack speed{kLowestUpgradePrice};   // "speedScore", "speedLevel"
    PriceTrack rent;                         // "rentCar", "rentLevel"
    BoughtSpeeds speeds;
    Fleet fleet;
    int building = 0;  // "generalIndex": the first building not finished yet
    int layer = 0;     // "ParentLayerIndex"

  private:
    void loadMoney(const StoredSettings& stored);
    void loadUpgrades(const StoredSettings& stored);
    void loadSpeeds(const StoredSettings& stored);
    void loadFleet(const StoredSettings& stored);
    void loadSite(const StoredSettings& stored);
};

}  // namespace regolith
