// The CSV timeline of a balancing run: one row per sample or purchase, with what the player sees or
// the game keeps (the money, the income per dug brick, both truck speeds, the fleet, the first
// building not finished, bricks dug and delivered so far), read from the scene as a dump reads it.
// Bricks dug add up over the game's restarts; rows are written only while the game scene runs.
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class Engine;

class BalanceTimeline {
  public:
    static constexpr const char* kGameScene = "SampleScene";
    static constexpr const char* kHeader =
        "time,money,income_per_brick,dig_speed,carry_speed,fleet,building,bricks_dug,"
        "bricks_delivered,event";

    explicit BalanceTimeline(std::ostream& out);

    // A fresh start of the game: the scene's parts are looked up again once it is loaded.
    void beginSession();
    // Writes a row for the virtual time `time` (seconds since the first start) when the game
    // scene runs; `event` names a purchase or a restart, empty for a plain sample.
    void record(const Engine& engine, double time, std::string_view event);

  private:
    void findParts(const Engine& engine);
    long dugInScene() const;
    long delivered(int buildingIndex) const;

    std::ostream& out_;
    bool partsFound_ = false;
    std::vector<Ref<SceneObject>> digBricks_;
    std::vector<Ref<SceneObject>> buildings_;  // in the order they are built
    long dugBefore_ = 0;                       // bricks dug in earlier sessions
    long dugAtStart_ = 0;  // bricks already gone when this session's scene loaded
    long dugThisSession_ = 0;
};

}  // namespace regolith
