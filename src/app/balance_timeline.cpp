#include "app/balance_timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/scene_reader.h"
#include "platform/engine.h"
#include "platform/field_codec.h"
#include "progress/player_progress.h"

namespace regolith {

namespace {

std::string shown(double value) {
    if (std::isnan(value)) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// A float (or money a float holds exactly) as its shortest decimal, as dumps show it: 5.05, not
// 5.05000019.
std::string shown(float value) {
    return shown(floatJson(value).get<double>());
}
std::string shownMoney(double money) {
    const float narrow = static_cast<float>(money);
    return static_cast<double>(narrow) == money ? shown(narrow) : shown(money);
}

}  // namespace

BalanceTimeline::BalanceTimeline(std::ostream& out) : out_(out) {
    out_ << kHeader << '\n';
}

void BalanceTimeline::beginSession() {
    dugBefore_ += dugThisSession_;
    dugThisSession_ = 0;
    partsFound_ = false;
}

void BalanceTimeline::findParts(const Engine& engine) {
    SceneReader reader(engine);
    digBricks_.clear();
    for (SceneObject* brick : reader.objectsWith("DisbaledDigBricks"))
        digBricks_.emplace_back(brick);
    buildings_.clear();
    for (SceneObject* building : reader.objectsWith("EnablingBricks"))
        buildings_.emplace_back(building);
    dugAtStart_ = dugInScene();
    partsFound_ = true;
}

long BalanceTimeline::dugInScene() const {
    long dug = 0;
    for (const auto& brick : digBricks_)
        if (const SceneObject* object = brick.get(); object && !object->activeSelf()) ++dug;
    return dug;
}

long BalanceTimeline::delivered(int buildingIndex) const {
    long bricks = 0;
    for (int i = 0; i < static_cast<int>(buildings_.size()); ++i) {
        const SceneObject* building = buildings_[static_cast<std::size_t>(i)].get();
        if (!building) continue;
        if (i < buildingIndex) {
            bricks += static_cast<long>(building->childCount());
            continue;
        }
        for (const SceneObject* brick : building->children())
            if (brick->activeSelf()) ++bricks;
    }
    return bricks;
}

void BalanceTimeline::record(const Engine& engine, double time, std::string_view event) {
    if (!engine.hasScene() || engine.scene().name() != kGameScene) return;
    // A new contract loads the game scene again within the session: its parts are new too.
    if (partsFound_ && !digBricks_.empty() && !digBricks_.front().get()) beginSession();
    if (!partsFound_) findParts(engine);
    // The quarry can hand out a finished place again; bricks shown again are not undug.
    dugThisSession_ = std::max(dugThisSession_, dugInScene() - dugAtStart_);
    // The city's own record of its progress: the first building not finished yet. The trucks may
    // already be heading for the next one, but a restart resumes from this.
    const PlayerProgress* progress = PlayerProgress::findIn(engine);
    const int building = progress ? progress->building : 0;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%.3f", time);
    out_ << clock << ',';
    if (progress) {
        out_ << shownMoney(progress->money) << ',' << shown(progress->incomePerBrick) << ','
             << shown(progress->speeds.dig) << ',' << shown(progress->speeds.carry) << ','
             << shown(static_cast<double>(progress->fleet.bulldozers + progress->fleet.trucks));
    } else {
        out_ << ",,,,";  // not in the game yet: no money to show
    }
    out_ << ',' << building << ',' << dugBefore_ + dugThisSession_ << ',' << delivered(building)
         << ',' << event << '\n';
    out_.flush();  // a balancing run shows its progress from the file as it grows
}

}  // namespace regolith
