// The route points of the carrying trucks: the next point of a route, the approach with and without
// looping, the shared turn of red routes, the loading place of the current layer, and the black and
// white holders following the building under construction.
#include <gtest/gtest.h>

#include "carrying/black_first_moving_points.h"
#include "carrying/carry_child_point.h"
#include "carrying/carry_general_digging_point.h"
#include "carrying/carry_parent_point.h"
#include "carrying/carry_site_builder.h"
#include "carrying/red_child_point.h"
#include "carrying/truck_carry_first_moving.h"
#include "carrying/white_point_turn_back.h"
#include "city/carry_build_index_point.h"
#include "city/get_child_bricks_position.h"
#include "digging/general_digging_parent.h"

namespace regolith {
namespace {

int place(const Ref<SceneObject>& point) {
    return point ? static_cast<int>(point->siblingIndex()) : -1;
}

TEST(CarryRoutePoints, RedAndBlackRoutesHandOutTheNextPointWrappingRound) {
    SiteRun game(buildSite({.redPoints = 4, .blackPoints = 4}));
    const SceneObject& red = game->find("Loading/Place0/Red0");
    const SceneObject& black = game->find("Black/Black0");
    const auto& redRoute = game->component<RedChildPoint>("Loading/Place0/Red0");
    const auto& blackRoute = game->component<CarryChildPoint>("Black/Black0");
    struct Case {
        int given;  // -1: no point
        int expected;
    };
    for (const Case& c : {Case{1, 2}, Case{3, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.given);
        Ref<SceneObject> redPoint = c.given < 0 ? nullptr : &red.child(c.given);
        Ref<SceneObject> blackPoint = c.given < 0 ? nullptr : &black.child(c.given);
        EXPECT_EQ(place(redRoute.GetChildObjectForMoving(redPoint)), c.expected);
        EXPECT_EQ(place(blackRoute.GetChildObjectForMoving(blackPoint)), c.expected);
    }
    // A point of a longer route, past this route's end, starts it over.
    SiteRun longer(buildSite({.redPoints = 6}));
    EXPECT_EQ(place(redRoute.GetChildObjectForMoving(&longer->find("Loading/Place0/Red0/R5"))), 0);
}

TEST(CarryRoutePoints, ApproachLoopsStaysAtItsLastPointOrStandsStill) {
    struct Case {
        bool forward;
        bool loops;
        std::vector<int> expected;  // after none, 0, 1, 2, 3
    };
    for (const Case& c : {Case{true, true, {0, 1, 2, 3, 0}}, Case{true, false, {0, 1, 2, 3, 3}},
                          Case{false, true, {0, 0, 1, 2, 3}}}) {
        SCOPED_TRACE(std::to_string(c.forward) + std::to_string(c.loops));
        SiteRun game(buildSite({.approachLoops = c.loops, .approachForward = c.forward}));
        const auto& approach = game->component<TruckCarryFirstMoving>("Approach");
        std::vector<int> got{place(approach.GetNextWayPointOfChild(nullptr))};
        for (int p = 0; p < 4; ++p)
            got.push_back(place(approach.GetNextWayPointOfChild(&game->find("Approach").child(p))));
        EXPECT_EQ(got, c.expected);
    }
}

TEST(CarryRoutePoints, EightOfTenRedRoutesTakeTurns) {
    SiteRun game(buildSite({.redRoutes = 10, .isIndexEqual = 8}));
    auto& turn = game->component<CarryParentPoint>("Loading/Place0");
    std::vector<int> got;
    for (int i = 0; i < 10; ++i) got.push_back(place(turn.GetChildObjectForMoving(nullptr)));
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1}));
}

TEST(CarryRoutePoints, LoadingPlaceFollowsTheQuarrysLayerAtEveryCall) {
    SiteRun game(buildSite({.quarryPlaces = 3}), 0,
                 [](StoredSettings& store) { store.setInt("ParentLayerIndex", 1); });
    auto& loading = game->component<CarryGeneralDiggingPoint>("Loading");
    EXPECT_EQ(loading.GetChildPoint(nullptr)->name(), "Place1");
    game->setField(game->component<GeneralDiggingParent>("Digging"), "index", 2);
    EXPECT_EQ(loading.GetChildPoint(nullptr)->name(), "Place2");
    EXPECT_EQ(loading.index, 2);
}

// Both holders follow the same events the same way.
template <class Holder>
void followsTheBuildingUnderConstruction(const char* path) {
    SCOPED_TRACE(path);
    const CarrySite site{.buildingBricks = {3, 3, 3, 3, 3}, .spots = 1};
    {
        SiteRun game(buildSite(site), 2);
        game->frame();
        auto& holder = game->component<Holder>(path);
        EXPECT_EQ(holder.Index(), 2);
        EXPECT_EQ(holder.GetChildObjectForMoving(nullptr)->siblingIndex(), 2u);
        // An early advance, then the same building's completion: one step in all.
        game->component<CarryBuildIndexPoint>("Green/Green2").GetChildObjectForMoving(nullptr);
        EXPECT_EQ(holder.Index(), 3);
        EXPECT_EQ(holder.CheckIncreasing(), 1);
        game->component<GetChildBricksPosition>("Buildings/Building2").OnEnablingFinished.raise(2);
        EXPECT_EQ(holder.Index(), 3);
        EXPECT_EQ(holder.CheckIncreasing(), 0);
        // A completion with no early advance steps on its own.
        game->component<GetChildBricksPosition>("Buildings/Building3").OnEnablingFinished.raise(3);
        EXPECT_EQ(holder.Index(), 4);
        game->component<GetChildBricksPosition>("Buildings/Building4").OnEnablingFinished.raise(4);
        EXPECT_EQ(holder.Index(), 5);
        // Past the last route: the first again, and the count starts over there.
        EXPECT_EQ(holder.GetChildObjectForMoving(nullptr)->siblingIndex(), 0u);
        EXPECT_EQ(holder.Index(), 0);
    }
}

TEST(CarryRoutePoints, BlackAndWhiteHoldersStartAtTheStoredBuildingAndAdvanceOncePerBuilding) {
    followsTheBuildingUnderConstruction<BlackFirstMovingPoints>("Black");
    followsTheBuildingUnderConstruction<WhitePointTurnBack>("White");
}

}  // namespace
}  // namespace regolith
