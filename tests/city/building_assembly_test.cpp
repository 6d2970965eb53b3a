// A building assembling itself: places claimed in child order and the completion event on the
// claim after the last, bricks shown as they land with the city object placed once when the last
// place's brick lands, trip counts, and the city object's placing and effect.
#include <gtest/gtest.h>

#include <cmath>

#include "city/brick_layer.h"
#include "city/city_open_particle.h"
#include "city/enabler_city_object.h"
#include "city_scene_builder.h"

namespace regolith {
namespace {

// Works buildings by hand, with no trucks or flying bricks: claim() takes a place and
// EnableChildObject() lands a brick on one, so a test can claim without landing or land out of
// order. Results are read from the events, the active flags and the city objects found in the
// scene. Each test loads its own CityRun and steps it once before touching a building. The last
// test leaves claiming and landing to BrickLayer.
struct Counter {
    int raised = 0;
    void count() { ++raised; }
};

struct IndexRecorder {
    std::vector<int> heard;
    void record(int index) { heard.push_back(index); }
};

TEST(BuildingAssembly, ThreeBricksHandOutZeroOneTwoThenRaiseAndStartOver) {
    CityRun game({.bricks = {3, 3, 3}});
    game->step();
    IndexRecorder recorder;
    game->places(2).OnEnablingFinished.subscribe(&recorder, &IndexRecorder::record);
    std::vector<int> claims;
    std::vector<std::size_t> raisedAfter;
    // Five claims on three places go past the wrap: the fourth gets 0 again and is the one that
    // raises, the fifth gets 1 and raises nothing.
    for (int claim = 0; claim < 5; ++claim) {
        claims.push_back(game->claim(2));
        raisedAfter.push_back(recorder.heard.size());
    }
    EXPECT_EQ(claims, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(raisedAfter, (std::vector<std::size_t>{0, 0, 0, 1, 1}));
    EXPECT_EQ(recorder.heard, std::vector<int>{2});
}

TEST(BuildingAssembly, ThePlacesArePositionsOfTheBricksInChildOrder) {
    CityRun game({.bricks = {3}});
    game->step();
    auto& places = game->places(0);
    std::vector<float> heights;
    for (int claim = 0; claim < 3; ++claim) {
        // PositionIndex takes the place and PositioChild then reads where it is, the same order as
        // in claim(). The builder puts brick k at height k, so 0, 1, 2 is child order.
        places.PositionIndex();
        heights.push_back(places.PositioChild().y);
    }
    EXPECT_EQ(heights, (std::vector<float>{0, 1, 2}));
}

TEST(BuildingAssembly, TheLastPlaceLandingFirstCompletesTheBuildingVisibly) {
    CityRun game({.bricks = {3, 3}});
    game->step();
    for (int claim = 0; claim < 3; ++claim) game->claim(0);
    game->bricks(0).EnableChildObject(2);
    EXPECT_FALSE(game->find(buildingPath(0)).activeSelf());
    ASSERT_EQ(game->cityObjects().size(), 1u);
    EXPECT_TRUE(
        game->cityObjects()[0]->getComponent<CityOpenParticle>()->SpawnParticle()->isPlaying());

    // Late bricks are still switched on under the hidden building; activeSelf reads a brick's own
    // flag, not its parent's.
    game->bricks(0).EnableChildObject(0);
    game->bricks(0).EnableChildObject(1);
    for (const char* brick : {"/Brick0", "/Brick1", "/Brick2"})
        EXPECT_TRUE(game->find(buildingPath(0) + brick).activeSelf()) << brick;
    EXPECT_EQ(game->cityObjects().size(), 1u);
}

TEST(BuildingAssembly, ABrickStayingOnTheLastPlaceMakesOneCityObject) {
    CityRun game({.bricks = {2}});
    game->step();
    Counter finished;
    // The event is raised at every landing on the last place, four times here, so it cannot itself
    // be what keeps the city object single.
    game->bricks(0).OnEnablingFinished.subscribe(&finished, &Counter::count);
    for (int frame = 0; frame < 4; ++frame) {
        game->bricks(0).EnableChildObject(1);
        game->step();
    }
    EXPECT_EQ(finished.raised, 4);
    EXPECT_EQ(game->cityObjects().size(), 1u);
}

TEST(BuildingAssembly, TripCountsAreTheBricksOverOneLoadRoundedUp) {
    // One load is 138 bricks: 300 / 138 is 2.17 and takes 3 trips, 276 is exactly 2, and 139 needs
    // a second trip for one brick.
    for (const auto& [bricks, trips] :
         {std::pair{300, 3}, std::pair{276, 2}, std::pair{139, 2}, std::pair{138, 1}}) {
        CityRun game({.bricks = {bricks}});
        game->step();
        Counter full;
        game->bricks(0).OnCountTruckIsFull.subscribe(&full, &Counter::count);
        std::vector<int> counts;
        for (int trip = 0; trip < trips; ++trip) {
            game->bricks(0).IncreaseAndCheckTruckCount();
            counts.push_back(game->bricks(0).TruckCount());
        }
        EXPECT_EQ(game->bricks(0).TruckCountMaxInt(), trips) << bricks;
        EXPECT_EQ(full.raised, 1) << bricks;
        EXPECT_EQ(counts.back(), 0) << bricks;
        // The trip that fills the count also sets it back to 0, so a one-trip building never shows
        // a 1.
        if (trips > 1) {
            EXPECT_EQ(counts[0], 1) << bricks;
        }
    }
}

TEST(BuildingAssembly, TheCityObjectStandsAtItsSpawnPointTurnedAQuarterAboutX) {
    CityRun game({.bricks = {1, 1}});
    game->step();
    // The builder turns the spawn point by (0, 30, 10). If that roll of 10 degrees tilted the
    // model, up.y would be about 0.985, far outside the tolerance.
    game->find(buildingPath(0)).setLocalRotation(fromEuler(Vec3(0, 45, 0)));
    game->bricks(0).EnableChildObject(game->claim(0));
    ASSERT_EQ(game->cityObjects().size(), 1u);
    const SceneObject& standing = *game->cityObjects()[0];
    const Vec3 at = standing.position();
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.z, 5);
    // The model's own +Z (its height) points up.
    const Vec3 up = rotate(standing.rotation(), Vec3(0, 0, 1));
    EXPECT_NEAR(up.y, 1, 1e-5);
    EXPECT_EQ(game->component<EnablerCityObject>(buildingPath(0)).OpenParticle().get(),
              standing.getComponent<CityOpenParticle>());
}

TEST(BuildingAssembly, TheBrickLayerRaisesABuildingBrickByBrickAndMovesOn) {
    CityRun game({.bricks = {140, 3}});
    game->step();
    auto& layer = game->component<BrickLayer>("Layer");
    layer.LayLoad();
    int shown = 0;
    for (SceneObject* brick : game->find(buildingPath(0)).children()) shown += brick->activeSelf();
    EXPECT_EQ(shown, 138);
    EXPECT_TRUE(game->cityObjects().empty());

    // The second load finishes building 0, then builds building 1 and ends the city.
    layer.LayLoad();
    EXPECT_EQ(game->cityObjects().size(), 2u);
    // The count is written by the claim after the last place, not by the last landing, so the load
    // must run on past building 1's third brick.
    EXPECT_EQ(game->stored(), 2);
    EXPECT_TRUE(game->shown("Panel"));
    layer.LayBrick();  // nothing left to build
    EXPECT_EQ(game->stored(), 2);
}

}  // namespace
}  // namespace regolith
