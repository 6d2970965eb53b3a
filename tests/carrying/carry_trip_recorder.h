// Follows a carrying truck frame by frame for the leg tests: its state's name and the place of the
// target it holds after each frame.
#pragma once

#include <string>
#include <vector>

#include "carrying/carry_site_builder.h"
#include "carrying/truck_carry_state_manager.h"

namespace regolith {

inline TruckCarryStateManager& truckOf(CarryingTestEngine& game, int t = 0) {
    return game.component<TruckCarryStateManager>("Truck" + std::to_string(t));
}

inline std::string stateOf(CarryingTestEngine& game, int t = 0) {
    const Json state =
        game.field("Truck" + std::to_string(t), "TruckCarryStateManager", "abstractState");
    return state.is_null() ? "" : state.get<std::string>();
}

inline int placeOf(const Ref<SceneObject>& point) {
    return point ? static_cast<int>(point->siblingIndex()) : -1;
}

// The target the truck's current state holds (the heading point while it drives to its spot).
inline Ref<SceneObject> targetOf(TruckCarryStateManager& truck) {
    const TruckCarryAbstractState* state = truck.CurrentState();
    if (state == &truck.MoveDiggingPlace) return truck.MoveDiggingPlace.currentWayPoint;
    if (state == &truck.InDiggingPlace) return truck.InDiggingPlace.currentChild;
    if (state == &truck.MoveBlackPoint) return truck.MoveBlackPoint.currentChild;
    if (state == &truck.GreenPointState) return truck.GreenPointState.juniorChild;
    if (state == &truck.TurnBack) return truck.TurnBack.currentChild;
    return nullptr;
}

// Runs frames until the truck is in `state` (at most `limit` frames); false when it never got
// there.
inline bool runUntil(CarryingTestEngine& game, const std::string& state, int limit = 20000,
                     int t = 0, double dt = HeadlessEngine::frameSeconds) {
    for (int i = 0; i < limit; ++i) {
        if (stateOf(game, t) == state) return true;
        game.step(1, {}, dt);
    }
    return stateOf(game, t) == state;
}

// The places of the targets held in `state`, one entry per change, over at most `limit` frames or
// until the truck leaves the state.
inline std::vector<int> targetsIn(CarryingTestEngine& game, const std::string& state,
                                  int limit = 1000, int t = 0) {
    std::vector<int> places;
    auto note = [&] {
        const int now = placeOf(targetOf(truckOf(game, t)));
        if (places.empty() || places.back() != now) places.push_back(now);
    };
    if (stateOf(game, t) == state) note();
    for (int i = 0; i < limit; ++i) {
        game.frame();
        if (stateOf(game, t) != state) break;
        note();
    }
    return places;
}

}  // namespace regolith
