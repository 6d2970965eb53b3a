// The game scene's quarry as generated: the generator reproduces the committed part, refuses a
// description that breaks a limit, and the part, loaded as a scene of its own with the score
// panel beside it, is dug out brick by brick with the row effects running and the money counted.
#include <gtest/gtest.h>

#include <cstdlib>

#include "digging/digging_test_engine.h"
#include "digging/disbaled_dig_bricks.h"
#include "digging/general_digging_parent.h"
#include "digging/truck_dig_state_manager.h"
#include "economy/ui_script.h"
#include "platform/particle_effect.h"

namespace regolith {
namespace {

const std::string kRepository = REGOLITH_TEST_DIR "/..";
const std::string kGenerator = kRepository + "/tools/generate_quarry.py";
const std::string kPart = kRepository + "/assets/scenes/parts/SampleScene.quarry.json";
const std::string kGameScenes = REGOLITH_ASSET_DIR "/scenes";

int runGenerator(const std::string& arguments) {
    return std::system(("python3 " + kGenerator + " " + arguments + " 2>/dev/null").c_str());
}

TEST(QuarryGenerator, ReproducesTheCommittedPartByteForByte) {
    TempFolder folder("generator");
    const auto output = folder.path() / "quarry.json";
    ASSERT_EQ(runGenerator("--output " + output.string()), 0);
    const std::string committed = readText(kPart);
    ASSERT_FALSE(committed.empty());
    EXPECT_TRUE(readText(output) == committed)
        << "the committed part is stale: run tools/generate_quarry.py";
}

TEST(QuarryGenerator, RefusesALastPlaceOfFewerThanEightRows) {
    TempFolder folder("generator-bad");
    Json description = Json::parse(readText(kRepository + "/tools/quarry.json"));
    description["rowsPerPlace"].back() = 5;
    folder.write("bad.json", description.dump());
    EXPECT_NE(runGenerator("--description " + (folder.path() / "bad.json").string() + " --output " +
                           (folder.path() / "out.json").string()),
              0);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.json"));
}

// The part included by a scene as the game scene will include it, at the game's 60 frames a
// second: beside the score panel that counts the money of dug bricks and the speed upgrade that
// gives the truck its speed, or in the game scene itself.
class GeneratedQuarry : public ::testing::Test {
  protected:
    void start(float storedSpeed = 0) {
        Json scene = {{"objects",
                       {{{"name", "Score"}, {"components", {{{"type", "UIScript"}}}}},
                        {{"name", "SpeedUpgrade"}, {"components", {{{"type", "SpeedButton"}}}}}}}};
        startWithPart(scene, storedSpeed);
    }
    void startWithPart(Json scene, float storedSpeed = 0) {
        game = std::make_unique<DiggingTestEngine>();
        std::filesystem::create_directories(game->folder() / "parts");
        std::filesystem::copy_file(kPart, game->folder() / "parts" / "SampleScene.quarry.json");
        scene["parts"] = {"SampleScene.quarry"};
        game->settings().setFloat("speed", storedSpeed);
        game->loadJson("Quarry", scene.dump());
    }

    int activeBricks() {
        int active = 0;
        for (const auto& object : game->engine().scene().objects())
            if (object->getComponent<DisbaledDigBricks>() && object->activeInHierarchy()) ++active;
        return active;
    }

    void digOutAndCount();

    std::unique_ptr<DiggingTestEngine> game;
};

struct DigWatch {
    ParticleEffect* digging;
    int dug = 0;
    int dugWithoutEffects = 0;
    void DisbaledDigBricks_OnBrickDisabled() {
        ++dug;
        if (!digging->isPlaying()) ++dugWithoutEffects;
    }
};

TEST_F(GeneratedQuarry, HoldsAtLeastSixLayersAlignedWithTheirGroundAndALastPlaceOfEightRows) {
    start();
    auto& digging = game->component<GeneralDiggingParent>("Quarry/DiggingPlaces");
    ASSERT_GE(digging.Child().size(), 6u);
    EXPECT_GE(digging.Child().back()->childCount(), 8u);
    EXPECT_EQ(game->find("Quarry/GroundLayers").childCount(), digging.Child().size());
    EXPECT_EQ(activeBricks(), 660);
}

// At the starting speed and at the fastest a truck gets (20 and more stops following purchases,
// touch boosts come on top), so that no frame's step carries it past a row's start side.
TEST_F(GeneratedQuarry, SixMinutesDigEveryBrickWithTheRowEffectsOnAndEarnSixEach) {
    for (float storedSpeed : {0.0f, 24.0f}) {
        SCOPED_TRACE("stored speed " + std::to_string(storedSpeed));
        start(storedSpeed);
        digOutAndCount();
        game.reset();
    }
}

TEST_F(GeneratedQuarry, JoinsTheGameSceneAndEarnsItsScorePanelSixPerBrick) {
    startWithPart(Json::parse(readText(kGameScenes + std::string("/SampleScene.json"))));
    DigWatch watch{&game->component<ParticleEffect>("DigTruck/Effects/Digging")};
    DisbaledDigBricks::OnBrickDisabled.subscribe(&watch,
                                                 &DigWatch::DisbaledDigBricks_OnBrickDisabled);
    game->seconds(60);
    const UIScript* panel = nullptr;
    for (const auto& object : game->scene().objects())
        if (auto* found = object->getComponent<UIScript>()) panel = found;
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(watch.dug, 100);
    EXPECT_FLOAT_EQ(panel->Score(), 6.0f * static_cast<float>(watch.dug));
    // The game's own lines (the guide's "0curent index") are fine; no component may fail.
    for (const std::string& line : game->log().lines())
        EXPECT_NE(line.rfind("warning: ", 0), 0u) << line;
}

void GeneratedQuarry::digOutAndCount() {
    DigWatch watch{&game->component<ParticleEffect>("DigTruck/Effects/Digging")};
    DisbaledDigBricks::OnBrickDisabled.subscribe(&watch,
                                                 &DigWatch::DisbaledDigBricks_OnBrickDisabled);
    const int bricks = activeBricks();
    game->seconds(6 * 60);

    EXPECT_EQ(activeBricks(), 0);
    EXPECT_EQ(watch.dug, bricks);
    EXPECT_EQ(watch.dugWithoutEffects, 0);
    EXPECT_FLOAT_EQ(game->component<UIScript>("Score").Score(), 6.0f * static_cast<float>(bricks));
    EXPECT_EQ(game->component<GeneralDiggingParent>("Quarry/DiggingPlaces").Index(), 5);
    // The game's own lines (the guide's "0curent index") are fine; no component may fail.
    for (const std::string& line : game->log().lines())
        EXPECT_NE(line.rfind("warning: ", 0), 0u) << line;
}

}  // namespace
}  // namespace regolith
