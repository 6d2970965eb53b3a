// Which ground layers are shown and when: hidden on creation when dug in earlier runs, the current
// layer and the next before the first frame, the one after the new current layer at each change,
// for at most (layers - 2) changes per run; and the layer index kept across runs.
#include <gtest/gtest.h>

#include "digging/digging_place_parent_way_points.h"
#include "digging/general_digging_parent.h"
#include "digging/quarry_scene_builder.h"

namespace regolith {
namespace {

const std::vector<int> kSixPlaces{2, 2, 2, 2, 2, 8};

std::vector<bool> shownLayers(DiggingTestEngine& game) {
    std::vector<bool> shown;
    for (SceneObject* layer : game.find("Ground").children())
        shown.push_back(layer->activeInHierarchy());
    return shown;
}

// Hands out every row of the current place, then asks for the place as the truck does.
void finishLayer(DiggingTestEngine& game) {
    auto& digging = game.component<GeneralDiggingParent>("Digging");
    SceneObject& place = *digging.Child()[static_cast<std::size_t>(digging.Index())];
    auto& rows = *place.getComponent<DiggingPlaceParentWayPoints>();
    while (rows.Index() < static_cast<int>(place.childCount())) rows.GetChildObject(nullptr);
    digging.GetChildPoint(nullptr);
}

TEST(LayerController, FirstStartShowsLayersZeroAndOneBeforeTheFirstFrameAndStoresZero) {
    QuarryRun game(buildQuarry({.rowsPerPlace = kSixPlaces, .truck = false}));
    EXPECT_EQ(shownLayers(*game), std::vector<bool>(6, false));
    game->frame();
    EXPECT_EQ(shownLayers(*game), (std::vector<bool>{true, true, false, false, false, false}));

    game->engine().pause(true);
    EXPECT_TRUE(game->settings().hasInt("ParentLayerIndex"));
    EXPECT_EQ(game->settings().getInt("ParentLayerIndex"), 0);
}

TEST(LayerController, StoredLayerThreeHidesTheDugLayersAndShowsThreeFourThenFive) {
    Json scene = buildQuarry({.rowsPerPlace = kSixPlaces, .truck = false});
    for (int layer = 0; layer < 3; ++layer)
        quarryObject(scene, "Ground")["children"][layer]["active"] = true;
    QuarryRun game(scene, 3);
    EXPECT_EQ(shownLayers(*game), std::vector<bool>(6, false));  // 0 to 2 hidden on creation

    game->frame();
    EXPECT_EQ(shownLayers(*game), (std::vector<bool>{false, false, false, true, true, false}));

    finishLayer(*game);
    EXPECT_EQ(game->component<GeneralDiggingParent>("Digging").Index(), 4);
    EXPECT_EQ(shownLayers(*game), (std::vector<bool>{false, false, false, true, true, true}));
}

TEST(LayerController, FollowsAtMostLayersMinusTwoChangesAndSkipsLayersPastTheList) {
    QuarryRun game(buildQuarry({.rowsPerPlace = {2, 2, 2, 2, 2, 2, 8}, .truck = false}));
    game->frame();
    auto& digging = game->component<GeneralDiggingParent>("Digging");
    std::vector<std::vector<bool>> seen;
    for (int change = 0; change < 6; ++change) {
        finishLayer(*game);
        seen.push_back(shownLayers(*game));
    }
    ASSERT_EQ(digging.Index(), 6);
    // Changes 1 to 5 show layers 2 to 6; the sixth (layer 8) is past the list and not heard.
    EXPECT_EQ(seen[4], std::vector<bool>(7, true));
    EXPECT_EQ(seen[5], std::vector<bool>(7, true));
    EXPECT_EQ(digging.OnDiggingIndexChanged.subscriberCount(), 0u);
    EXPECT_EQ(digging.OnDiggingIndexStarted.subscriberCount(), 0u);
}

TEST(LayerController, ALayerChangeBeyondTheListActivatesNothing) {
    QuarryRun game(buildQuarry({.rowsPerPlace = kSixPlaces, .truck = false}), 4);
    game->frame();
    EXPECT_EQ(shownLayers(*game), (std::vector<bool>{false, false, false, false, true, true}));
    finishLayer(*game);  // argument 4: layer 6 does not exist
    EXPECT_EQ(shownLayers(*game), (std::vector<bool>{false, false, false, false, true, true}));
    EXPECT_TRUE(game->log().lines().empty());
}

// A damaged or outdated store: both digging components clamp the stored layer the same way, so
// a huge number neither loops up to itself at creation nor shows a layer the digging is not at.
TEST(LayerController, AStoredLayerOutsideTheQuarryIsClampedLikeTheDigging) {
    struct Case {
        int stored;
        int digs;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {2147483647, 5, {false, false, false, false, false, true}},
        {6, 5, {false, false, false, false, false, true}},
        {-7, 0, std::vector<bool>(6, true)},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.stored);
        Json scene = buildQuarry({.rowsPerPlace = kSixPlaces, .truck = false});
        for (int layer = 0; layer < 6; ++layer)
            quarryObject(scene, "Ground")["children"][layer]["active"] = true;
        QuarryRun game(scene, each.stored);
        game->frame();
        EXPECT_EQ(game->component<GeneralDiggingParent>("Digging").Index(), each.digs);
        EXPECT_EQ(shownLayers(*game), each.shown);
    }
}

TEST(GeneralDiggingParent, StoresTheLayerIndexOnPauseResumeAndQuit) {
    QuarryRun game(buildQuarry({.rowsPerPlace = {2, 2, 8}, .truck = false}));
    game->frame();
    finishLayer(*game);
    game->engine().pause(false);
    EXPECT_EQ(game->settings().getInt("ParentLayerIndex"), 1);
    finishLayer(*game);
    game->engine().quit();
    EXPECT_EQ(game->settings().getInt("ParentLayerIndex"), 2);
}

}  // namespace
}  // namespace regolith
