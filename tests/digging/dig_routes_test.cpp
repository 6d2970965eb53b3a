// The route points the digging truck is handed: the current digging place and the move to the
// next layer, the rows of a place (with the wrap on the last two layers), the points of a row and
// of the approach route, and a stored layer the scene does not have.
#include <gtest/gtest.h>

#include "digging/dig_first_child_point.h"
#include "digging/digging_place_child_point.h"
#include "digging/digging_place_parent_way_points.h"
#include "digging/general_digging_parent.h"
#include "digging/quarry_scene_builder.h"

namespace regolith {
namespace {

// Keeps the argument of each event in order, so an empty list means nothing was raised and {0}
// means one event, for layer 0.
struct LayerProbe {
    std::vector<int> heard;
    void hear(int layer) { heard.push_back(layer); }
};

GeneralDiggingParent& digging(DiggingTestEngine& game) {
    return game.component<GeneralDiggingParent>("Digging");
}

// The path relies on the names buildQuarry gives, Place0 onwards.
DiggingPlaceParentWayPoints& place(DiggingTestEngine& game, int k) {
    return game.component<DiggingPlaceParentWayPoints>("Places/Place" + std::to_string(k));
}

// Takes rows as the truck would and returns each one's position within its place. The calls
// advance the place's own row position, so tests also use this just to bring a place to a certain
// state.
std::vector<int> handOutRows(DiggingPlaceParentWayPoints& rows, int count) {
    std::vector<int> handed;
    for (int i = 0; i < count; ++i)
        handed.push_back(static_cast<int>(rows.GetChildObject(nullptr)->siblingIndex()));
    return handed;
}

TEST(GetChildPoint, KeepsThePlaceWhileItHasRowsLeft) {
    // The layer controller is left out so that it does not listen to the event beside the probe.
    // No test in this file runs a frame, so the truck does not drive along the route in between.
    QuarryRun game(buildQuarry({.rowsPerPlace = {3, 8}, .layerController = false}));
    LayerProbe probe;
    digging(*game).OnDiggingIndexChanged.subscribe(&probe, &LayerProbe::hear);
    // Two of three rows are out, so one is left and the place must not change.
    handOutRows(place(*game, 0), 2);

    EXPECT_EQ(digging(*game).GetChildPoint(nullptr).get(), &game->find("Places/Place0"));
    EXPECT_EQ(digging(*game).Index(), 0);
    EXPECT_TRUE(probe.heard.empty());
}

TEST(GetChildPoint, MovesOnOnceAllRowsAreHandedOutAndTellsTheFinishedLayer) {
    QuarryRun game(buildQuarry({.rowsPerPlace = {3, 3, 8}, .layerController = false}));
    LayerProbe probe;
    digging(*game).OnDiggingIndexChanged.subscribe(&probe, &LayerProbe::hear);
    // Handing out the last row does not change the place by itself; the move happens in the
    // GetChildPoint call that follows.
    handOutRows(place(*game, 0), 3);

    EXPECT_EQ(digging(*game).GetChildPoint(nullptr).get(), &game->find("Places/Place1"));
    EXPECT_EQ(digging(*game).Index(), 1);
    // The event carries the layer just finished, 0, although Index() already gives 1.
    EXPECT_EQ(probe.heard, std::vector<int>{0});
}

TEST(GetChildPoint, MovesOnWithNobodySubscribed) {
    QuarryRun game(buildQuarry({.rowsPerPlace = {3, 8}, .layerController = false}));
    // Guards the premise: a subscriber added by the scene would make this test prove nothing.
    ASSERT_EQ(digging(*game).OnDiggingIndexChanged.subscriberCount(), 0u);
    handOutRows(place(*game, 0), 3);

    EXPECT_EQ(digging(*game).GetChildPoint(nullptr).get(), &game->find("Places/Place1"));
    EXPECT_EQ(digging(*game).Index(), 1);
}

TEST(GetChildPoint, StaysOnTheLastLayerWhateverItsRowPosition) {
    QuarryRun game(buildQuarry({.rowsPerPlace = {3, 8}, .layerController = false}), 1);
    LayerProbe probe;
    digging(*game).OnDiggingIndexChanged.subscribe(&probe, &LayerProbe::hear);
    // For a place of eight rows these are a fresh start, the last row, all rows handed out and a
    // position past the end. On an earlier layer, 8 would mean moving on.
    for (int rowPosition : {0, 7, 8, 12}) {
        game->setField(place(*game, 1), "index", rowPosition);
        EXPECT_EQ(digging(*game).GetChildPoint(nullptr).get(), &game->find("Places/Place1"));
        EXPECT_EQ(digging(*game).Index(), 1);
    }
    EXPECT_TRUE(probe.heard.empty());
}

// Five places of ten rows: the last two layers hand out rows 0 to 7 over and over.
TEST(GetChildObject, TenRowPlaceFinishesBeforeTheLastTwoLayersAndWrapsOnThem) {
    const std::vector<int> allTen{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Twelve calls give rows 0 to 7 and then 0 to 3; rows 8 and 9 are not handed out on these
    // layers.
    const std::vector<int> firstEightAgain{0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3};
    for (int layer = 0; layer < 5; ++layer) {
        SCOPED_TRACE("layer " + std::to_string(layer));
        // A new game for each layer, started there through the stored index. For layer 0 nothing
        // is stored, so that pass also covers an empty store.
        QuarryRun game(buildQuarry({.rowsPerPlace = {10, 10, 10, 10, 10}}), layer);
        ASSERT_EQ(digging(*game).Index(), layer);
        DiggingPlaceParentWayPoints& rows = place(*game, layer);
        // With five places the last two are layers 3 and 4, so layers 0 to 2 run to their end.
        if (layer <= 2) {
            EXPECT_EQ(handOutRows(rows, 10), allTen);
            // One past the last row, 9: the position at which GetChildPoint treats the place as
            // finished.
            EXPECT_EQ(rows.Index(), 10);
        } else {
            EXPECT_EQ(handOutRows(rows, 12), firstEightAgain);
        }
    }
}

// Only reachable by setting the row position (a scenario can): a place asked past its last row
// starts over instead of reading beyond it.
TEST(GetChildObject, StartsOverWhenAskedPastItsLastRow) {
    QuarryRun game(buildQuarry({.rowsPerPlace = {3, 8}}));
    game->setField(place(*game, 0), "index", 5);
    EXPECT_EQ(handOutRows(place(*game, 0), 2), (std::vector<int>{0, 1}));
}

TEST(DiggingPlaceChildPoint, FollowsTheRowAndWrapsToItsFirstPoint) {
    QuarryRun game(buildQuarry({.rowsPerPlace = {3, 8}, .pointsPerRow = 5}));
    auto& row = game->component<DiggingPlaceChildPoint>("Places/Place0/Row0");
    auto point = [&](int p) { return &game->find("Places/Place0/Row0/P" + std::to_string(p)); };
    EXPECT_EQ(row.GetChildComponent(nullptr).get(), point(0));
    // The next point follows from the point passed in: P2 gives P3, and P4, the last of five,
    // gives P0. The row needs no earlier call to have reached P2.
    EXPECT_EQ(row.GetChildComponent(point(2)).get(), point(3));
    EXPECT_EQ(row.GetChildComponent(point(4)).get(), point(0));
}

TEST(DiggingPlaceChildPoint, APointBeyondTheRowsEndStartsTheRowOver) {
    Json scene = buildQuarry({.rowsPerPlace = {3, 8}, .pointsPerRow = 2});
    Json extra = {{"name", "Long"}, {"children", Json::array()}};
    // Six points, so that Q4 has a next sibling in its own parent while its position, 4, lies
    // beyond the two points of the row asked.
    for (int p = 0; p < 6; ++p) extra["children"].push_back({{"name", "Q" + std::to_string(p)}});
    scene["objects"].push_back(extra);
    QuarryRun game(scene);
    auto& row = game->component<DiggingPlaceChildPoint>("Places/Place0/Row0");
    EXPECT_EQ(row.GetChildComponent(&game->find("Long/Q4")).get(),
              &game->find("Places/Place0/Row0/P0"));
}

TEST(DigFirstChildPoint, HandsOutTheApproachInOrderAndWraps) {
    QuarryRun game(buildQuarry({.rowsPerPlace = {3, 8}, .approachPoints = 3}));
    auto& approach = game->component<DigFirstChildPoint>("Approach");
    auto point = [&](int i) { return &game->find("Approach/A" + std::to_string(i)); };
    // Null starts the route at A0; the three calls after it give A1, A2 and A0 again.
    Ref<SceneObject> current = approach.GetChildComponent(nullptr);
    EXPECT_EQ(current.get(), point(0));
    std::vector<int> indices;
    for (int i = 0; i < 3; ++i) {
        current = approach.GetChildComponent(current);
        indices.push_back(approach.Index());
        EXPECT_EQ(current.get(), point(indices.back()));
    }
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 0}));
    // The position comes from the route, not from the point given.
    EXPECT_EQ(approach.GetChildComponent(point(2)).get(), point(1));
    // Null restarts the route; continuing from 1 would have given A2.
    EXPECT_EQ(approach.GetChildComponent(nullptr).get(), point(0));
}

TEST(GeneralDiggingParent, AStoredLayerTheSceneLacksDigsTheNearestOne) {
    struct Case {
        int stored;
        int expected;
    };
    // Four places make 0 to 3 the valid layers: 2 and 3 are kept, 9 comes down to 3 and -2 goes up
    // to 0.
    for (Case c : {Case{2, 2}, Case{3, 3}, Case{9, 3}, Case{-2, 0}}) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        QuarryRun game(buildQuarry({.rowsPerPlace = {3, 3, 3, 8}}), c.stored);
        EXPECT_EQ(digging(*game).Index(), c.expected);
        EXPECT_EQ(digging(*game).GetChildPoint(nullptr).get(),
                  &game->find("Places/Place" + std::to_string(c.expected)));
    }
}

}  // namespace
}  // namespace regolith
