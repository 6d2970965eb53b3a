// The building under construction and its keeping across starts: the buildings completed in
// earlier runs put back at load, the early advance on a building's last unloading spot and the
// completion that writes "generalIndex", the controller following only on a green-point request,
// the city-size event, a stored index the city cannot hold, and the end of the city.
#include <gtest/gtest.h>

#include "city/carry_build_index_point.h"
#include "city/city_open_particle.h"
#include "city/enabler_city_object.h"
#include "city/global_event_manager.h"
#include "city_scene_builder.h"

namespace regolith {
namespace {

struct Counter {
    int raised = 0;
    void count() { ++raised; }
};

TEST(CityProgress, FirstStartRestoresNothingAndKeepsEveryEntry) {
    CityRun game;
    game->step();
    EXPECT_EQ(game->city().Index(), 0);
    EXPECT_EQ(game->points().Index(), 0);
    EXPECT_TRUE(game->cityObjects().empty());
    for (const auto& entry : game->city().Child()) EXPECT_TRUE(entry);
    EXPECT_FALSE(game->settings().hasInt("generalIndex"));
    EXPECT_EQ(GlobalEventManager::OnGetBuildingIndex.subscriberCount(), 1u);
}

TEST(CityProgress, StoredThreePutsBackThreeCityObjectsWithTheirEffectsStopped) {
    CityRun game({}, 3);
    ASSERT_EQ(game->cityObjects().size(), 3u);
    for (SceneObject* standing : game->cityObjects())
        EXPECT_FALSE(standing->getComponent<CityOpenParticle>()->SpawnParticle()->isPlaying());
    EXPECT_EQ(game->city().Index(), 3);
    EXPECT_EQ(game->points().Index(), 3);

    game->step();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<bool>(game->city().Child()[i]), i >= 3) << i;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(game->scene().find(buildingPath(i)), nullptr) << i;
    EXPECT_EQ(game->cityObjects().size(), 3u);
    EXPECT_EQ(game->places(3).Index(), 3);  // the buildings left keep their places in the list
    EXPECT_EQ(game->places(5).Index(), 5);
}

// A building's positions run out (`c`) or its green point hands out its last spot (`e`), in turn.
struct AdvanceCase {
    const char* name;
    int storedIndex;
    std::string steps;         // "e<building>" or "c<building>", separated by spaces
    std::vector<int> indexes;  // CityPointParent.index after each step
    std::vector<int> checks;   // checkIncreasing after each step
    int storedAfter;
};

class CityAdvances : public testing::TestWithParam<AdvanceCase> {};

TEST_P(CityAdvances, IndexAndCheckIncreasingAndTheStoredCount) {
    const AdvanceCase& c = GetParam();
    CityRun game({.bricks = std::vector<int>(8, 2), .spots = 1}, c.storedIndex);
    game->step();
    std::vector<int> indexes, checks;
    std::istringstream steps(c.steps);
    for (std::string step; steps >> step;) {
        const int building = std::stoi(step.substr(1));
        if (step[0] == 'e') {
            game->component<CarryBuildIndexPoint>("Points/G" + std::to_string(building))
                .GetChildObjectForMoving(nullptr);
        } else {
            for (int claim = 0; claim < 3; ++claim) game->claim(building);
        }
        indexes.push_back(game->points().Index());
        checks.push_back(game->points().CheckIncreasing());
    }
    EXPECT_EQ(indexes, c.indexes);
    EXPECT_EQ(checks, c.checks);
    EXPECT_EQ(game->stored(), c.storedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CityAdvances,
    testing::Values(
        AdvanceCase{"CompletionOfFiveWritesSixWhateverTheIndex", 0, "c5", {1}, {0}, 6},
        AdvanceCase{
            "AnEarlierCompletionNeverTakesTheStoredCountBack", 0, "c5 c3", {1, 2}, {0, 0}, 6},
        AdvanceCase{"EarlyAdvanceThenTheSameCompletion", 2, "e2 c2", {3, 3}, {1, 0}, 3},
        AdvanceCase{"CompletionWithoutEarlyAdvance", 2, "c2", {3}, {0}, 3},
        AdvanceCase{
            "TwoEarlyAdvancesThenTwoCompletions", 0, "e0 e1 c0 c1", {1, 2, 2, 2}, {1, 2, 1, 0}, 2},
        AdvanceCase{"PositionsRunOutTwice", 0, "c0 c0", {1, 2}, {0, 0}, 1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CityProgress, TheControllerLagsUntilTheNextGreenPointRequest) {
    CityRun game({.bricks = {2, 2, 2}, .spots = 2});
    game->step();
    Ref<SceneObject> first = game->city().GetChildObject(nullptr);
    for (int claim = 0; claim < 3; ++claim) game->claim(0);
    ASSERT_EQ(game->points().Index(), 1);
    EXPECT_EQ(game->city().Index(), 0);

    // A truck turning back meanwhile gets the earlier building, active again.
    game->find(buildingPath(0)).setActive(false);
    EXPECT_EQ(game->city().GetChildObject(first).get(), &game->find(buildingPath(0)));
    EXPECT_TRUE(game->find(buildingPath(0)).activeSelf());

    EXPECT_EQ(game->points().GetChildObjectForMoving(nullptr).get(), &game->find("Points/G1"));
    EXPECT_EQ(game->city().Index(), 1);
    EXPECT_EQ(game->city().GetChildObject(first).get(), &game->find(buildingPath(1)));
}

TEST(CityProgress, FromBuildingFortyFourOnEveryRequestRaisesTheCitySizeEvent) {
    for (const auto& [stored, expected] : {std::pair{43, 0}, std::pair{44, 2}}) {
        CityRun game({.bricks = std::vector<int>(46, 1)}, stored);
        game->step();
        Counter heard;
        game->city().OnEightBlokLimit.subscribe(&heard, &Counter::count);
        game->city().GetChildObject(nullptr);
        game->city().GetChildObject(nullptr);
        EXPECT_EQ(heard.raised, expected) << "stored " << stored;
    }
}

TEST(CityProgress, AGreenPointOfThreeSpotsAnnouncesItsLastWhileHandingItOut) {
    CityRun game({.bricks = {2, 2}, .spots = 3});
    game->step();
    auto& green = game->component<CarryBuildIndexPoint>("Points/G0");
    Counter heard;
    green.OnGameObjectEntire.subscribe(&heard, &Counter::count);
    std::vector<std::string> spots;
    std::vector<int> raisedAfter;
    for (int request = 0; request < 3; ++request) {
        spots.push_back(green.GetChildObjectForMoving(nullptr)->name());
        raisedAfter.push_back(heard.raised);
    }
    EXPECT_EQ(spots, (std::vector<std::string>{"Spot0", "Spot1", "Spot2"}));
    EXPECT_EQ(raisedAfter, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(game->points().Index(), 1);
}

TEST(CityProgress, QuittingBeforeThePositionsRunOutKeepsTheBuildingToBuildAgain) {
    CityRun game({.bricks = {3, 3}});
    game->step();
    for (int claim = 0; claim < 3; ++claim) game->bricks(0).EnableChildObject(game->claim(0));
    EXPECT_EQ(game->cityObjects().size(), 1u);
    game->engine().quit();
    EXPECT_FALSE(game->settings().hasInt("generalIndex"));

    game->load("City");
    game->step();
    EXPECT_TRUE(game->cityObjects().empty());
    EXPECT_EQ(game->points().Index(), 0);
    EXPECT_EQ(game->claim(0), 0);
}

// A stored count below 0 reads as a first start; one above the buildings as a finished city.
TEST(CityProgress, AStoredCountTheCityCannotHoldIsTakenAsTheNearestItCan) {
    for (const auto& [stored, expected] : {std::pair{-4, 0}, std::pair{99, 3}}) {
        CityRun game({.bricks = {2, 2, 2}}, stored);
        game->step(2);
        EXPECT_EQ(game->city().Index(), expected) << stored;
        EXPECT_EQ(game->points().Index(), expected) << stored;
        EXPECT_EQ(static_cast<int>(game->cityObjects().size()), expected) << stored;
        EXPECT_TRUE(game->log().lines().empty()) << stored;
    }
}

TEST(CityProgress, TheLastCompletionEndsTheCityAndNothingReadsPastTheList) {
    CityRun game({.bricks = {2, 2}, .spots = 1}, 1);
    game->step();
    EXPECT_FALSE(game->shown("Panel"));
    auto& lastGreen = game->component<CarryBuildIndexPoint>("Points/G1");
    lastGreen.GetChildObjectForMoving(nullptr);  // early advance past the last building
    EXPECT_EQ(game->points().GetChildObjectForMoving(nullptr).get(), nullptr);
    EXPECT_EQ(game->city().GetChildObject(nullptr).get(), nullptr);
    // A late truck at the last green point gets its last spot again.
    EXPECT_EQ(lastGreen.GetChildObjectForMoving(nullptr)->name(), "Spot0");

    for (int claim = 0; claim < 2; ++claim) game->bricks(1).EnableChildObject(game->claim(1));
    game->claim(1);
    EXPECT_EQ(game->stored(), 2);
    EXPECT_TRUE(game->shown("Panel"));
    EXPECT_EQ(game->points().Index(), 2);

    // The next start finds the city complete: both buildings stand and the panel shows.
    game->engine().quit();
    game->load("City");
    game->step();
    EXPECT_EQ(game->cityObjects().size(), 2u);
    EXPECT_TRUE(game->shown("Panel"));
    EXPECT_EQ(game->city().GetChildObject(nullptr).get(), nullptr);
}

}  // namespace
}  // namespace regolith
