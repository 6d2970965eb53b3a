// The city as the game scene lays it out: every building with its hidden bricks laid from the
// ground up and its green point of two to four spots, brick counts growing along the list, the
// buildings of earlier runs standing at load, and a building raised brick by brick by the brick
// layer until its city object opens with its effect.
#include <gtest/gtest.h>

#include "city/brick_layer.h"
#include "city/carry_build_index_point.h"
#include "city/city_building_controller.h"
#include "city/city_open_particle.h"
#include "city/city_point_parent.h"
#include "city/enabler_city_object.h"
#include "economy/economy_test_engine.h"
#include "platform/engine_fixture.h"

namespace regolith {
namespace {

struct GameSite {
    explicit GameSite(int storedIndex = 0) {
        if (storedIndex) game.settings().setInt("generalIndex", storedIndex);
        game.settings().setInt("scene", 1);
        game.start("SampleScene");
    }
    CityBuildingController& city() { return game.component<CityBuildingController>("City"); }
    std::vector<SceneObject*> cityObjects() {
        std::vector<SceneObject*> found;
        for (const auto& object : game.scene().objects())
            if (!object->isTemplate() && !object->parent() && !object->destroyed() &&
                object->getComponent<CityOpenParticle>())
                found.push_back(object);
        return found;
    }
    EconomyTestEngine game{StoredSettings::inMemory(), kGameScenes};
};

TEST(GameSite, EveryBuildingHasHiddenBricksFromTheGroundUpAndAGreenPointOfTwoToFourSpots) {
    GameSite site;
    const auto& buildings = site.city().Child();
    ASSERT_GE(buildings.size(), 48u);
    const SceneObject& points = site.game.find("CityPoints");
    ASSERT_EQ(points.childCount(), buildings.size());
    std::size_t previous = 0;
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        const SceneObject& building = *buildings[i];
        const std::size_t bricks = building.childCount();
        EXPECT_GE(bricks + 2, previous) << i;  // brick counts grow along the list
        previous = bricks;
        float height = 0;
        for (const SceneObject* brick : building.children()) {
            EXPECT_FALSE(brick->activeSelf()) << building.name();
            EXPECT_GE(brick->localPosition().y, height) << building.name();
            height = brick->localPosition().y;
        }
        const SceneObject& green = points.child(i);
        EXPECT_NE(green.getComponent<CarryBuildIndexPoint>(), nullptr);
        EXPECT_GE(green.childCount(), 2u) << green.name();
        EXPECT_LE(green.childCount(), 4u) << green.name();
        for (const SceneObject* spot : green.children()) EXPECT_EQ(spot->childCount(), 1u);
    }
    EXPECT_NEAR(static_cast<double>(buildings.front()->childCount()), 50, 5);
    EXPECT_GT(buildings.back()->childCount(), 500u);
}

TEST(GameSite, BuildingsOfEarlierRunsStandAtLoadWithTheirEffectsStopped) {
    GameSite site(20);
    ASSERT_EQ(site.cityObjects().size(), 20u);
    for (SceneObject* standing : site.cityObjects())
        EXPECT_FALSE(standing->getComponent<CityOpenParticle>()->SpawnParticle()->isPlaying());
    site.game.frame();
    EXPECT_EQ(site.game.scene().find("City/Buildings/Building19"), nullptr);
    EXPECT_EQ(site.city().Index(), 20);
}

TEST(GameSite, TheBrickLayerRaisesTheFirstBuildingUntilItsCityObjectOpens) {
    GameSite site;
    site.game.frame();
    SceneObject& first = *site.city().Child().front();
    const std::size_t bricks = first.childCount();
    auto& layer = site.game.component<BrickLayer>("SiteTools");
    layer.LayBrick();
    EXPECT_TRUE(first.child(0).activeSelf());
    EXPECT_FALSE(first.child(1).activeSelf());
    for (std::size_t brick = 1; brick < bricks; ++brick) layer.LayBrick();
    ASSERT_EQ(site.cityObjects().size(), 1u);
    EXPECT_TRUE(
        site.cityObjects()[0]->getComponent<CityOpenParticle>()->SpawnParticle()->isPlaying());
    EXPECT_FALSE(first.activeSelf());
    layer.LayBrick();  // the claim after the last place: the city moves on and saves
    EXPECT_EQ(site.game.settings().getInt("generalIndex"), 1);
    EXPECT_EQ(site.game.component<CityPointParent>("CityPoints").Index(), 1);
}

// The same through the headless runner, as a designer previews it: one load (138 bricks) laid by a
// scenario finishes the first two buildings (50 and 51 bricks, each with the claim after its last
// place) and starts the third; the first city object then stands in the dump.
TEST(GameSite, AScenarioLayingALoadFinishesTheFirstBuildings) {
    TempFolder folder("city-scenario");
    const auto scenario = folder.write("lay.json", R"({
        "scene": "SampleScene", "settings": {"ints": {"scene": 1}},
        "steps": [{"at": 0.5, "call": "BrickLayer.LayLoad"}, {"at": 1.5, "dump": "DUMP"}]})");
    const auto dump = folder.path() / "dump.json";
    std::string text = readText(scenario);
    text.replace(text.find("DUMP"), 4, dump.string());
    folder.write("lay.json", text);
    const ProgramRun run =
        runRegolith("--headless --quiet --data-dir '" + (folder.path() / "data").string() +
                    "' --scenario '" + scenario.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Json state = Json::parse(readText(dump));
    EXPECT_EQ(state["settings"]["ints"]["generalIndex"], 2);
    int standing = 0;
    for (const Json& object : state["objects"])
        if (object["path"] == "CityObject00") ++standing;
    EXPECT_EQ(standing, 1);
}

}  // namespace
}  // namespace regolith
