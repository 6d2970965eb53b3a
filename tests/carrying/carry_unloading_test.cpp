// Unloading on the spot and the brick pool: the pace of a load, a pool with no free brick, a
// building whose positions run out under two trucks, the pool's aiming and its flying bricks.
#include <gtest/gtest.h>

#include "carrying/carry_trip_recorder.h"
#include "carrying/disable_and_enable_trransportting_bricks.h"
#include "carrying/object_pooler.h"
#include "carrying/polling_brick.h"
#include "city/enabling_bricks.h"
#include "city/get_child_bricks_position.h"

namespace regolith {
namespace {

// A brick is active from its send until the end of its stay at the place, so one that has arrived
// but not yet gone still counts.
int flying(const ObjectPooler& pool) {
    int out = 0;
    for (const auto& brick : pool._pooledObjects) out += brick->activeSelf() ? 1 : 0;
    return out;
}

// The place a building hands out next.
int positionIndex(CarryingTestEngine& game, int building) {
    return game
        .field("Buildings/Building" + std::to_string(building), "GetChildBricksPosition",
               "positionIndex")
        .get<int>();
}

// Moves a building's brick places `distance` along +X from the trucks' start.
void placeBricksAway(Json& scene, int building, float distanceAway) {
    // This edits the scene description, so it has to run before the SiteRun is built from it. All
    // bricks get the same position, which makes every flight equally long.
    Json& bricks = siteObject(scene, "Buildings")["children"][building]["children"];
    for (Json& brick : bricks) brick["position"] = at(distanceAway, 0, 0);
}

TEST(CarryUnloading, AFullLoadAtFortyFiveFramesASecondSendsABrickEveryFifthFrame) {
    // 400 positions are more than one load of 138, so the load ends the unloading and not the
    // building. With no distance to fly, a brick is free again after its stay of about 0.3 s, and
    // eight are enough at this pace.
    Json scene = buildSite({.buildingBricks = {400}, .poolSize = 8});
    placeBricksAway(scene, 0, 0);
    SiteRun game(scene);
    // A frame lasts 0.0222 s: four make 0.089 s, short of the 0.1 s between bricks, and five make
    // 0.111 s. Carrying the surplus over would give some gaps of four frames, so equal gaps of
    // five show that the wait starts from zero after each send.
    const double dt = 1.0 / 45;
    ASSERT_TRUE(runUntil(*game, "TruckCarryBuildState", 200, 0, dt));
    auto& pool = *truckOf(*game).Incapsulate_ObjectPooler();
    std::vector<int> sendFrames;
    int frame = 0;
    int last = pool.Index();
    while (stateOf(*game) == "TruckCarryBuildState" && frame < 1000) {
        game->step(1, {}, dt);
        ++frame;
        // A send is seen as a step of the building's next place. The pool's own count would not do
        // for the last one, as it is back at 0 once the truck has left.
        const int sent = positionIndex(*game, 0);
        if (sent != last) sendFrames.push_back(frame);
        last = sent;
    }
    ASSERT_EQ(sendFrames.size(), 138u) << frame << " " << stateOf(*game);
    // The wait comes before the first brick as well.
    EXPECT_EQ(sendFrames.front(), 5);
    for (std::size_t i = 1; i < sendFrames.size(); ++i)
        ASSERT_EQ(sendFrames[i] - sendFrames[i - 1], 5) << i;
    // 138 sends of five frames make 690, well under the loop's limit of 1000.
    EXPECT_EQ(frame, sendFrames.back()) << "switches in the frame of the 138th brick";
    EXPECT_EQ(stateOf(*game), "TruckCarryMoveFromWhitePointState");
    EXPECT_EQ(pool.Index(), 0);
}

TEST(CarryUnloading, WithNoFreeBrickTheBedStillEmptiesAndTheTruckWaits) {
    Json scene = buildSite({.buildingBricks = {400}, .poolSize = 2});
    // At 30 units a flight lasts 3 s, so both bricks of this pool stay out during the first
    // second.
    placeBricksAway(scene, 0, 30);
    SiteRun game(scene);
    ASSERT_TRUE(runUntil(*game, "TruckCarryBuildState"));
    auto& truck = truckOf(*game);
    auto& bed = *truck.DisableAndEnableTrransporttingBricks();
    // Filling the bed by hand makes the hidden bricks below a count of this second's tries.
    bed.GetBricks();
    game->step(60);  // 1 s: two bricks out, flying for 3 s
    EXPECT_EQ(flying(*truck.Incapsulate_ObjectPooler()), 2);
    // The count goes up for bricks really sent; the tries that found none free leave it at 2.
    EXPECT_EQ(truck.Incapsulate_ObjectPooler()->Index(), 2);
    int hidden = 0;
    for (int b = 0; b < 10; ++b) hidden += game->shown("Truck0/Bed/B" + std::to_string(b)) ? 0 : 1;
    // One second has room for ten tries, but a wait that rounds up to seven frames instead of six
    // gives eight, hence the lower bound.
    EXPECT_GE(hidden, 8) << "a bed brick goes with every try, one each 0.1 s";
    EXPECT_EQ(stateOf(*game), "TruckCarryBuildState");
    // 260 frames in all are about 4.3 s, while the first brick is back after some 3.4 s: 0.1 s
    // wait, 3 s flight and 0.3 s stay.
    game->step(200);  // the first bricks are back: sending again
    EXPECT_GT(truck.Incapsulate_ObjectPooler()->Index(), 2);
}

TEST(CarryUnloading, PositionsRunningOutSendBothUnloadingTrucksBackOnTheirNextFrame) {
    Json scene = buildSite({.buildingBricks = {30}, .trucks = 2, .poolSize = 8});
    SiteRun game(scene);
    ASSERT_TRUE(runUntil(*game, "TruckCarryBuildState", 200, 1));
    ASSERT_EQ(stateOf(*game, 0), "TruckCarryBuildState");
    // Both beds start full, so the empty beds checked below are the result of this unloading.
    for (int t = 0; t < 2; ++t)
        truckOf(*game, t).DisableAndEnableTrransporttingBricks()->GetBricks();
    int frames = 0;
    while (!truckOf(*game, 0).buildState.isRoadsIndexChanged && frames++ < 1000) game->frame();
    // Thirty claims use places 0 to 29; the 31st raises the event, wraps to place 0 and leaves 1
    // as the next.
    EXPECT_EQ(positionIndex(*game, 0), 1) << "the claim after the last went to place 0";
    // Truck 0's own brick ran them out; truck 1, stepped after it, has already left in the same
    // frame, its next step after the event.
    EXPECT_EQ(stateOf(*game, 0), "TruckCarryBuildState");
    EXPECT_EQ(stateOf(*game, 1), "TruckCarryMoveFromWhitePointState");
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        for (int b = 0; b < 10; ++b)
            EXPECT_FALSE(game->shown("Truck" + std::to_string(t) + "/Bed/B" + std::to_string(b)));
    }
    // Truck 0 had already taken its step when its brick raised the event, so it acts on it one
    // frame later.
    game->frame();
    EXPECT_EQ(stateOf(*game, 0), "TruckCarryMoveFromWhitePointState");
    EXPECT_EQ(stateOf(*game, 1), "TruckCarryMoveFromWhitePointState");
    EXPECT_EQ(truckOf(*game, 0).Incapsulate_ObjectPooler()->Index(), 0);
}

// A truck standing still, its pool aimed at building 0 by hand.
struct AimedPool {
    explicit AimedPool(CarrySite site, float distanceAway = 0) {
        // A truck that cannot move never aims or sends by itself, so the pool does just what the
        // test calls for.
        site.canMove = false;
        Json scene = buildSite(site);
        placeBricksAway(scene, 0, distanceAway);
        run.emplace(scene);
        game().frame();
        // No truck chooses the building here, so the test switches it on and hands over its
        // positions. Both must be in place before the pool is aimed.
        game().find("Buildings/Building0").setActive(true);
        truckOf(game()).MoveBlackPoint.getChildBrickPosition =
            &game().component<GetChildBricksPosition>("Buildings/Building0");
        pool().Pooolling();
    }
    CarryingTestEngine& game() { return **run; }
    ObjectPooler& pool() { return *truckOf(game()).Incapsulate_ObjectPooler(); }
    // Optional because the scene has to be edited in the constructor's body before the run can be
    // built; game() therefore dereferences twice, once for the optional and once for the run.
    std::optional<SiteRun> run;
};

TEST(CarryBrickPool, SendsTheFirstFreeBrickInCreationOrderAndNothingWhenAllAreOut) {
    AimedPool aimed({.buildingBricks = {50}, .poolSize = 5}, 30);
    ObjectPooler& pool = aimed.pool();
    ASSERT_EQ(pool._pooledObjects.size(), 5u);
    // No frame runs in this test after a send, so bricks stay out until they are switched off by
    // hand.
    for (int i = 0; i < 5; ++i) pool.Build();
    EXPECT_EQ(flying(pool), 5);
    pool.Build();
    EXPECT_EQ(pool.Index(), 5);
    EXPECT_TRUE(pool.GetPooledObject().empty());
    // Brick 3 is freed before brick 1, yet brick 1 is handed out: the search goes by creation
    // order, not by which came back first.
    pool._pooledObjects[3]->setActive(false);
    pool._pooledObjects[1]->setActive(false);
    EXPECT_EQ(pool.GetPooledObject(), pool._pooledObjects[1]);
    pool.Build();
    EXPECT_TRUE(pool._pooledObjects[1]->activeSelf());
    EXPECT_EQ(pool.Index(), 6);
}

TEST(CarryBrickPool, ABrickThirtyUnitsAwayFliesThreeSecondsAndShowsItsPlaceForAStay) {
    AimedPool aimed({.buildingBricks = {50}}, 30);
    aimed.pool().Build();
    const Ref<SceneObject> brick = aimed.pool()._pooledObjects[0];
    EXPECT_EQ(brick->getComponent<PollingBrick>()->index, 0);
    CarryingTestEngine& game = aimed.game();
    const double sent = game.clock();
    double arrived = -1;
    int frames = 0;
    // The limit of 600 frames is 10 s, three times the flight and stay together, so a brick that
    // never comes back ends the loop and fails the checks.
    while (brick->activeSelf() && frames++ < 600) {
        game.frame();
        if (arrived < 0 && game.shown("Buildings/Building0/Brick0")) arrived = game.clock();
    }
    const double gone = game.clock();
    // 30 units in 3 s is 10 units a second; the tolerance of 0.05 s is three frames.
    EXPECT_NEAR(arrived - sent, 3.0, 0.05);
    EXPECT_NEAR(gone - arrived, 0.3, 0.05);
    // Hidden again, the building brick is shown anew each frame of a stay.
    game.find("Buildings/Building0/Brick0").setActive(false);
    // The brick that came back is the first free one again, so the same object now carries place
    // 1.
    aimed.pool().Build();
    EXPECT_EQ(brick->getComponent<PollingBrick>()->index, 1);
}

TEST(CarryBrickPool, AimingAgainCallsTheFlyingBricksBackBeforeTheyShowTheirPlaces) {
    AimedPool aimed({.buildingBricks = {50}}, 30);
    for (int i = 0; i < 3; ++i) aimed.pool().Build();
    // One second into a flight of three, the bricks are still on their way when the pool is aimed
    // again.
    aimed.game().step(60);
    aimed.pool().Pooolling();
    EXPECT_EQ(flying(aimed.pool()), 0);
    // Five seconds are more than a whole flight, so a brick still under way would have shown its
    // place by now.
    aimed.game().step(300);
    for (int b = 0; b < 3; ++b)
        EXPECT_FALSE(aimed.game().shown("Buildings/Building0/Brick" + std::to_string(b)));
}

// Raised by the building when its positions run out: what the flying brick holds by then.
struct CompletionWatch {
    const PollingBrick* brick = nullptr;
    // The start value is no place, so an event that never comes fails the check instead of passing
    // as place 0.
    int placeSeen = -2;
    void finished(int) { placeSeen = brick->index; }
};

TEST(CarryBrickPool, TheSendThatRunsThePositionsOutStillGoesToPlaceZero) {
    AimedPool aimed({.buildingBricks = {3}, .poolSize = 5});
    for (int i = 0; i < 3; ++i) aimed.pool().Build();
    // The first three bricks are still out, so the fourth send is bound to take entry 3 and can be
    // watched beforehand.
    CompletionWatch watch{aimed.pool()._pooledObjects[3]->getComponent<PollingBrick>()};
    aimed.game()
        .component<GetChildBricksPosition>("Buildings/Building0")
        .OnEnablingFinished.subscribe(&watch, &CompletionWatch::finished);
    // The third send used the last place without raising anything; it is this further claim that
    // finds none left, raises the completion and wraps to 0.
    aimed.pool().Build();
    EXPECT_EQ(watch.placeSeen, 0) << "the completion ran before the brick took its place";
    EXPECT_EQ(watch.brick->index, 0);
    EXPECT_TRUE(watch.brick->object().activeSelf());
}

TEST(CarryBed, ElevenChildrenUseTenEntriesHiddenInTurnAndOnlyEndSideObjectsFillIt) {
    Json scene = buildSite({.canMove = false});
    // Two contact volumes beside the truck, one of each tag, moved onto it in turn.
    siteObject(scene, "Truck0")["components"].back()["size"] = at(1, 1, 1);
    scene["objects"].push_back({{"name", "EndSide"},
                                {"tag", "EndSideDigBrick"},
                                {"position", at(50, 0, 0)},
                                {"components", {component("ContactVolume")}}});
    scene["objects"].push_back({{"name", "Other"},
                                {"tag", "StartSideDigBrick"},
                                {"position", at(-50, 0, 0)},
                                {"components", {component("ContactVolume")}}});
    SiteRun game(scene);
    game->frame();
    auto& bed = game->component<DisableAndEnableTrransporttingBricks>("Truck0");
    auto shown = [&] {
        std::string marks;
        for (int b = 0; b < 11; ++b)
            marks += game->shown("Truck0/Bed/B" + std::to_string(b)) ? '#' : '.';
        return marks;
    };
    EXPECT_EQ(shown(), "..........#") << "the last child is not a listed bed brick";
    // An object with the other tag touches the truck and must leave the bed empty.
    game->find("Other").setPosition({0, 0, 0});
    game->step(2);
    EXPECT_EQ(shown(), "..........#");
    game->find("EndSide").setPosition({0, 0, 0});
    game->step(2);
    EXPECT_EQ(shown(), "###########");
    for (int i = 0; i < 4; ++i) bed.DisableTransPortingBricksBricksOneByOne();
    EXPECT_EQ(shown(), "....#######");
    // Filling shows all the bricks but does not reset the index, which stays at 4.
    bed.GetBricks();
    bed.DisableTransPortingBricksBricksOneByOne();  // goes on from where it stopped
    EXPECT_EQ(shown(), "####.######");
    for (int i = 0; i < 6; ++i) bed.DisableTransPortingBricksBricksOneByOne();
    // The six calls hide B5 to B9, then wrap and hide B0, so the index ends at 1. B1 to B3 are
    // still shown from the refill, and B10 is never touched.
    EXPECT_EQ(bed.index, 1);
    EXPECT_EQ(shown(), ".###......#");
}

}  // namespace
}  // namespace regolith
