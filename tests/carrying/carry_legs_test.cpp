// The carrying truck's legs: the approach and the red routes in the quarry, the tie to a building
// and the black route and spot, and the white route back, driven over sites whose points all stand
// at the trucks' start (a truck arrives in every frame).
#include <gtest/gtest.h>

#include "carrying/carry_trip_recorder.h"
#include "carrying/object_pooler.h"
#include "city/enabling_bricks.h"
#include "digging/general_digging_parent.h"

namespace regolith {
namespace {

// Counts a pool's aimings.
struct AimCounter {
    int count = 0;
    // The parameter is there to match the event's signature; the count alone is compared.
    void aimed(Ref<SceneObject>) { ++count; }
};

TEST(CarryApproach, LeavesAtThePointOfPlaceThreeOrGoesRoundAShorterRoute) {
    {
        SiteRun game(buildSite({.approachPoints = 6}));
        game->frame();
        // Point 0 is entered by hand: the first frame both starts the route and reaches it, so the
        // recorder's first entry is already 1.
        std::vector<int> targets{0};
        const auto more = targetsIn(*game, "TruckCarryMoveDiggingPlace");
        targets.insert(targets.end(), more.begin(), more.end());
        // With six points, reaching place 3 ends the approach, so points 4 and 5 are never
        // targets.
        EXPECT_EQ(targets, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(stateOf(*game), "TruckCarryInDiggingPlaceState");
    }
    // A scene is refused at load with fewer than four points; a route cut short later goes round
    // it, or stays at its end.
    for (bool loops : {true, false}) {
        SiteRun game(buildSite({.approachLoops = loops}));
        // The scene loads with its whole route and loses the point before the first frame, which
        // leaves places 0 to 2. Place 3, where the truck would leave, can then never be reached.
        game->find("Approach/A3").setParent(nullptr);
        // The first frame enters the route and reaches point 0.
        const auto targets = targetsIn(*game, "TruckCarryMoveDiggingPlace", 7);
        // Looping, the truck reaches one point a frame, so seven frames give seven entries.
        // Without looping it keeps target 2, and since the recorder notes changes only, the list
        // ends there however many frames follow.
        const std::vector<int> expected =
            loops ? std::vector<int>{1, 2, 0, 1, 2, 0, 1} : std::vector<int>{1, 2};
        EXPECT_EQ(targets, expected);
        EXPECT_EQ(stateOf(*game), "TruckCarryMoveDiggingPlace");
    }
}

TEST(CarryRedRoute, FivePointsAreLeftOnReachingPlaceThreeAndOnePointOnReachingIt) {
    {
        SiteRun game(buildSite({.redPoints = 5}));
        ASSERT_TRUE(runUntil(*game, "TruckCarryInDiggingPlaceState"));
        // The recorder stops once the state has changed, so the point taken in the leaving step is
        // not in this list.
        EXPECT_EQ(targetsIn(*game, "TruckCarryInDiggingPlaceState"),
                  (std::vector<int>{0, 1, 2, 3}));
        // Reaching place 3 takes the next point before the state changes, so the left state still
        // holds place 4 although the truck never drives to it.
        EXPECT_EQ(placeOf(truckOf(*game).InDiggingPlace.currentChild), 4);
        EXPECT_EQ(stateOf(*game), "TruckCarryMoveBlackPointState");
    }
    {
        SiteRun game(buildSite({.redPoints = 1}));
        ASSERT_TRUE(runUntil(*game, "TruckCarryInDiggingPlaceState"));
        EXPECT_EQ(targetsIn(*game, "TruckCarryInDiggingPlaceState"), (std::vector<int>{0}));
        EXPECT_EQ(stateOf(*game), "TruckCarryMoveBlackPointState");
    }
}

TEST(CarryRedRoute, TrucksTakeConsecutiveRoutesAndATripAfterADeeperLayerLoadsThere) {
    SiteRun game(buildSite({.quarryPlaces = 2, .trucks = 2}));
    // Waiting for truck 1 is enough to read both routes: a state object keeps its route.
    ASSERT_TRUE(runUntil(*game, "TruckCarryInDiggingPlaceState", 100, 1));
    EXPECT_EQ(truckOf(*game, 0).InDiggingPlace.currentWayPoint->name(), "Red0");
    EXPECT_EQ(truckOf(*game, 1).InDiggingPlace.currentWayPoint->name(), "Red1");
    // The digging goes deeper while the trucks are on their routes: they finish them.
    game->setField(game->component<GeneralDiggingParent>("Digging"), "index", 1);
    ASSERT_TRUE(runUntil(*game, "TruckCarryMoveBlackPointState", 100, 0));
    // The loading place was taken when the route began, so the new layer does not move a truck
    // that is already on its way.
    EXPECT_EQ(truckOf(*game, 0).InDiggingPlace.generalDigging->name(), "Place0");
    ASSERT_TRUE(runUntil(*game, "TruckCarryMoveFromWhitePointState", 5000, 0));
    ASSERT_TRUE(runUntil(*game, "TruckCarryInDiggingPlaceState", 100, 0));
    // The next red route asks for the loading place again and gets the layer set above.
    EXPECT_EQ(truckOf(*game, 0).InDiggingPlace.generalDigging->name(), "Place1");
}

TEST(CarryBuildingSite, ABuildingOfThreeHundredBricksTiesItsTruckForThreeTrips) {
    // A full load is 138 bricks, so two trips place 276 of the 300 and leave 24 for the third,
    // which runs the positions out.
    SiteRun game(buildSite({.buildingBricks = {300, 300}, .spots = 4, .poolSize = 8}));
    AimCounter aims;
    game->frame();
    auto& truck = truckOf(*game);
    truck.Incapsulate_ObjectPooler()->OnCurrenPoolingChaged.subscribe(&aims, &AimCounter::aimed);
    auto& building = game->component<EnablingBricks>("Buildings/Building0");
    std::vector<std::string> spots;
    std::vector<int> counts;
    for (int trip = 0; trip < 4; ++trip) {
        // The spot is read in this state, as soon as it is chosen and before any brick of the trip
        // is sent.
        ASSERT_TRUE(runUntil(*game, "TruckCarryChooseGreenPointState"));
        spots.push_back(truck.MoveBlackPoint.CurrentGreenPointChild()->parent()->name() + "/" +
                        truck.MoveBlackPoint.CurrentGreenPointChild()->name());
        counts.push_back(building.TruckCount());
        // The truck has to leave the spot state before the next pass, because runUntil returns at
        // once when the state already matches and would record the same trip twice.
        ASSERT_TRUE(runUntil(*game, "TruckCarryInDiggingPlaceState"));
    }
    // The third trip fills the count and runs the positions out: the tie ends, and the fourth
    // trip chooses the next building.
    EXPECT_EQ(spots, (std::vector<std::string>{"Green0/Spot0", "Green0/Spot0", "Green0/Spot0",
                                               "Green1/Spot0"}));
    // The count is that of Building0 throughout. It rises to 1 and 2, goes back to 0 when the
    // third trip fills it, and stays 0 on the fourth trip, which belongs to Building1.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 0, 0}));
    // Four trips but two aimings, one for each building chosen: a tied truck goes back without
    // aiming its pool again.
    EXPECT_EQ(aims.count, 2);
    EXPECT_EQ(truck.MoveBlackPoint.currentWayPoint->name(), "Black1");
    EXPECT_EQ(truck.MoveBlackPoint.CurrentWhiteWaaayPoint()->name(), "White1");
}

TEST(CarryBuildingSite, TheTruckTakingTheLastSpotDeliversThereAndTheNextGoesOn) {
    // Two spots for three trucks: the spots run out long before the 300 positions do, so it is the
    // lack of a spot that sends the third truck on.
    SiteRun game(buildSite({.buildingBricks = {300, 300}, .spots = 2, .trucks = 3}));
    for (int t = 0; t < 3; ++t)
        ASSERT_TRUE(runUntil(*game, "TruckCarryChooseGreenPointState", 200, t));
    auto spotOf = [&](int t) {
        const auto& spot = truckOf(*game, t).MoveBlackPoint.CurrentGreenPointChild();
        return spot->parent()->name() + "/" + spot->name();
    };
    EXPECT_EQ(spotOf(0), "Green0/Spot0");
    EXPECT_EQ(spotOf(1), "Green0/Spot1");
    EXPECT_EQ(spotOf(2), "Green1/Spot0");
    // Taking the last spot moves the site on for the next truck, yet truck 1 keeps the black route
    // that belongs to its own spot.
    EXPECT_EQ(truckOf(*game, 1).MoveBlackPoint.currentWayPoint->name(), "Black0");
    EXPECT_EQ(truckOf(*game, 2).MoveBlackPoint.currentWayPoint->name(), "Black1");
    EXPECT_EQ(truckOf(*game, 2).MoveBlackPoint.CurrentWhiteWaaayPoint()->name(), "White1");
    EXPECT_EQ(truckOf(*game, 2).Incapsulate_ObjectPooler()->currentBuild->name(), "Building1");
}

TEST(CarryBuildingSite, BlackRoutesOfOneAndThreePointsAndAWhiteRouteOfThree) {
    {
        SiteRun game(buildSite({.blackPoints = 1}));
        ASSERT_TRUE(runUntil(*game, "TruckCarryMoveBlackPointState"));
        EXPECT_EQ(targetsIn(*game, "TruckCarryMoveBlackPointState"), (std::vector<int>{0}));
        EXPECT_EQ(stateOf(*game), "TruckCarryChooseGreenPointState");
    }
    {
        SiteRun game(buildSite({.blackPoints = 3, .whitePoints = 3}));
        ASSERT_TRUE(runUntil(*game, "TruckCarryMoveBlackPointState"));
        // Unlike the red route, which is left at place 3, this one is driven to its last point
        // whatever its length.
        EXPECT_EQ(targetsIn(*game, "TruckCarryMoveBlackPointState"), (std::vector<int>{0, 1, 2}));
        ASSERT_TRUE(runUntil(*game, "TruckCarryMoveFromWhitePointState"));
        EXPECT_EQ(targetsIn(*game, "TruckCarryMoveFromWhitePointState"),
                  (std::vector<int>{0, 1, 2}));
        // The way back joins a red route directly and does not repeat the approach.
        EXPECT_EQ(stateOf(*game), "TruckCarryInDiggingPlaceState");
    }
}

}  // namespace
}  // namespace regolith

namespace regolith {
namespace {

TEST(CarryBuildingSite, OnceTheLastBuildingIsCompleteTheTrucksParkAfterTheirRedRoute) {
    SiteRun game(buildSite({.buildingBricks = {3}, .spots = 1, .trucks = 2}));
    ASSERT_TRUE(runUntil(*game, "TruckCarryMoveFromWhitePointState", 2000, 0));
    // Truck 0 must first be seen on the way back; otherwise this wait could end on its first trip,
    // while there was still a building to serve.
    ASSERT_TRUE(runUntil(*game, "TruckCarryMoveBlackPointState", 2000, 0));
    // Two more seconds let truck 1 catch up and show that parked trucks stay parked.
    game->step(120);
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(stateOf(*game, t), "TruckCarryMoveBlackPointState");
        // Parking is this state with no target and no route chosen.
        EXPECT_TRUE(truckOf(*game, t).MoveBlackPoint.currentChild.empty());
        EXPECT_FALSE(truckOf(*game, t).MoveBlackPoint.isChoosedBlackPoint);
    }
    // One building was completed, so the stored index has gone from 0 to 1 once, although two
    // trucks were at work.
    EXPECT_EQ(game->settings().getInt("generalIndex"), 1);
    // The message is evaluated on failure alone, so an empty log does not reach front().
    EXPECT_TRUE(game->logged("warning").empty()) << game->log().lines().front();
}

}  // namespace
}  // namespace regolith
