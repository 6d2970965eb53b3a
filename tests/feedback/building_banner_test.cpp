// The banner of a finished building in the game scene, headless, whichever way its bricks come:
// laid by the site tool (each brick shown once) or flown in by the trucks (a flying brick that
// stays on the last place shows it again every frame of its stay, after the building object is
// hidden). Either way the banner names the building once, and goes after its few seconds.
#include <gtest/gtest.h>

#include <string>

#include "city/brick_layer.h"
#include "city/building_name.h"
#include "city/city_building_controller.h"
#include "feedback/building_celebration.h"
#include "platform/ui_label.h"
#include "support/game_engine.h"

namespace regolith {
namespace {

struct BannerCase {
    const char* name;
    bool trucks;  // otherwise the site tool lays two loads
};

class BuildingBannerTest : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BuildingBannerTest, NamesTheFinishedBuildingOnceAndGoes) {
    GameEngine game;
    game.settings().setInt("scene", 1);
    game.start("SampleScene");
    game.step();
    const SceneObject& banner = game.find("HUD/Celebration");
    const auto& name = game.component<UiLabel>("HUD/Celebration/Name");
    const auto& celebration = game.component<BuildingCelebration>("Celebration");
    ASSERT_FALSE(banner.activeSelf());
    const std::string first = game.component<CityBuildingController>("City")
                                  .Child()
                                  .at(0)
                                  ->getComponent<BuildingName>()
                                  ->title;
    ASSERT_FALSE(first.empty()) << "the site names its first building";

    if (GetParam().trucks) {
        const int limit = 5 * 60 * 60;
        int frames = 0;
        while (!banner.activeSelf() && frames++ < limit) game.step();
        ASSERT_LT(frames, limit) << "no banner within five minutes of a first start";
    } else {
        // Brick by brick: a whole load would finish the first two buildings at once.
        auto& layer = game.component<BrickLayer>("SiteTools");
        for (int brick = 0; brick < 2000 && !banner.activeSelf(); ++brick) {
            layer.LayBrick();
            game.step();
        }
        ASSERT_TRUE(banner.activeSelf());
    }
    const float full = celebration.shownLeft();
    // Through the last flying brick's stay and beyond: the name holds, the banner is not re-armed.
    for (int frame = 0; frame < 60; ++frame) {
        game.step();
        EXPECT_EQ(name.text(), first);
        ASSERT_TRUE(banner.activeSelf());
    }
    EXPECT_LT(celebration.shownLeft(), full - 0.9f);
    game.step(4 * 60);
    EXPECT_FALSE(banner.activeSelf()) << "the banner went after its few seconds";
}

INSTANTIATE_TEST_SUITE_P(Bricks, BuildingBannerTest,
                         ::testing::Values(BannerCase{"LaidByTheSiteTool", false},
                                           BannerCase{"FlownInByTheTrucks", true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace regolith
