// The HUD's line of what is being built, in the game scene headless: the building's name, its
// bricks shown of its total as numbers and as a bar, the next building's name once it opens, and
// the city complete at the end.
#include <gtest/gtest.h>

#include <string>

#include "city/brick_layer.h"
#include "city/building_name.h"
#include "city/city_building_controller.h"
#include "city/global_event_manager.h"
#include "platform/ui_image.h"
#include "platform/ui_label.h"
#include "support/game_engine.h"

namespace regolith {
namespace {

class ConstructionLineTest : public ::testing::Test {
  protected:
    void start(int builtBefore = 0) {
        game.settings().setInt("scene", 1);
        game.settings().setInt("generalIndex", builtBefore);
        game.start("SampleScene");
        game.step(2);
    }
    std::string name() const { return game.component<UiLabel>("HUD/Construction/Name").text(); }
    std::string count() const { return game.component<UiLabel>("HUD/Construction/Count").text(); }
    float bar() const { return game.component<UiImage>("HUD/Construction/Bar/Fill").fillAmount(); }
    // What the site calls the building.
    std::string title(int building) const {
        const auto& city = game.component<CityBuildingController>("City");
        return city.Child().at(building)->getComponent<BuildingName>()->title;
    }
    int bricks(int building) const {
        const auto& city = game.component<CityBuildingController>("City");
        return static_cast<int>(city.Child().at(building)->childCount());
    }

    GameEngine game;
};

TEST_F(ConstructionLineTest, NamesTheBuildingCountsItsBricksAndMovesOnWhenItOpens) {
    start();
    const int total = bricks(0);
    EXPECT_EQ(name(), title(0));
    EXPECT_EQ(count(), "0 / " + std::to_string(total));
    EXPECT_EQ(bar(), 0);

    auto& layer = game.component<BrickLayer>("SiteTools");
    for (int brick = 0; brick < total / 2; ++brick) layer.LayBrick();
    game.step(20);  // a few times a second
    EXPECT_EQ(count(), std::to_string(total / 2) + " / " + std::to_string(total));
    EXPECT_NEAR(bar(), static_cast<float>(total / 2) / static_cast<float>(total), 1e-6);

    for (int brick = total / 2; brick < total; ++brick) layer.LayBrick();
    game.step(20);
    EXPECT_EQ(name(), title(1)) << "the next building, as soon as the first opens";
    EXPECT_EQ(count(), "0 / " + std::to_string(bricks(1)));
    EXPECT_EQ(bar(), 0);
}

// The city's controller moves on as soon as a building's last unloading spot is handed out, before
// the trucks that took the spots have brought their bricks: the line stays with the building that
// is still rising.
TEST_F(ConstructionLineTest, StaysWithTheBuildingStillRisingWhenTheControllerMovesOn) {
    start();
    auto& layer = game.component<BrickLayer>("SiteTools");
    for (int brick = 0; brick < 10; ++brick) layer.LayBrick();
    GlobalEventManager::SendGetBuildingIndex(2);
    game.step(20);
    EXPECT_EQ(name(), title(0));
    EXPECT_EQ(count(), "10 / " + std::to_string(bricks(0)));
}

TEST_F(ConstructionLineTest, ACityBuiltInEarlierRunsIsComplete) {
    start(1000);  // read as every building
    EXPECT_EQ(name(), "City complete");
    EXPECT_EQ(count(), "");
    EXPECT_EQ(bar(), 1);
}

}  // namespace
}  // namespace regolith
