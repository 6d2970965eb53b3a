// The game scene's site as generated: the generator reproduces the committed parts and refuses a
// description that breaks a limit; the quarry part, loaded as a scene of its own with the score
// panel beside it, shows its ground as the digging reaches it and is dug out brick by brick with
// the row effects running and the money counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "digging/digging_test_engine.h"
#include "digging/disbaled_dig_bricks.h"
#include "digging/general_digging_parent.h"
#include "digging/truck_dig_state_manager.h"
#include "economy/ui_script.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_effect.h"

namespace regolith {
namespace {

const std::string kRepository = REGOLITH_TEST_DIR "/..";
const std::string kGenerator = kRepository + "/tools/generate_site.py";
const std::string kDescription = kRepository + "/tools/site.json";
const std::string kParts = kRepository + "/assets/scenes/parts";
const std::string kGameScenes = REGOLITH_ASSET_DIR "/scenes";
int runGenerator(const std::string& arguments) {
    return std::system(("python3 " + kGenerator + " " + arguments + " 2>/dev/null").c_str());
}

// The parts the game scene names, in its order.
std::vector<std::string> gameSceneParts() {
    const Json scene = Json::parse(readText(kGameScenes + std::string("/SampleScene.json")));
    std::vector<std::string> parts;
    for (const Json& name : scene["parts"]) parts.push_back(name.get<std::string>());
    return parts;
}

// Every part the generator writes is committed as written and named by the game scene, the
// quarry's row files right after the quarry that holds their layers.
TEST(SiteGenerator, ReproducesTheCommittedPartsByteForByte) {
    TempFolder folder("generator");
    ASSERT_EQ(runGenerator("--output-dir " + folder.path().string()), 0);
    std::vector<std::string> generated;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        generated.push_back(entry.path().stem().string());
    std::sort(generated.begin(), generated.end());
    ASSERT_GE(generated.size(), 6u);
    for (const std::string& part : generated) {
        const std::string committed = readText(kParts + "/" + part + ".json");
        ASSERT_FALSE(committed.empty()) << part;
        EXPECT_TRUE(readText(folder.path() / (part + ".json")) == committed)
            << part << " is stale: run tools/generate_site.py";
    }
    std::vector<std::string> named = gameSceneParts();
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(named.front(), "SampleScene.quarry");
    for (std::size_t i = 1; i < named.size(); ++i) {
        if (named[i].rfind("SampleScene.quarry.", 0) == 0) {
            EXPECT_EQ(named[i - 1].rfind("SampleScene.quarry", 0), 0u) << named[i];
        }
    }
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, generated);
}

TEST(SiteGenerator, RefusesALastPlaceOfFewerThanEightRowsAndWritesNothing) {
    TempFolder folder("generator-bad");
    Json description = Json::parse(readText(kDescription));
    description["quarry"]["lastTwoRows"][1] = 5;
    folder.write("bad.json", description.dump());
    EXPECT_NE(runGenerator("--description " + (folder.path() / "bad.json").string() +
                           " --output-dir " + (folder.path() / "out").string()),
              0);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out"));
}

// The quarry part as the game scene includes it, at the game's 60 frames a second: beside the
// score panel that counts the money of dug bricks and the speed upgrade that gives the truck its
// speed, or in the game scene itself. The game's quarry is sized for hours of digging; the
// dig-out runs on a quarry of four small layers from the same generator.
class GeneratedQuarry : public ::testing::Test {
  protected:
    void start(float storedSpeed = 0, const std::string& parts = kParts) {
        Json scene = {{"objects",
                       {{{"name", "Score"}, {"components", {{{"type", "UIScript"}}}}},
                        {{"name", "SpeedUpgrade"}, {"components", {{{"type", "SpeedButton"}}}}}}}};
        startWithPart(scene, storedSpeed, parts);
    }
    void startSmall(float storedSpeed) {
        Json description = Json::parse(readText(kDescription));
        Json& quarry = description["quarry"];
        quarry["layers"] = 4;
        quarry["rowsPerLayer"] = 8;
        quarry["length"] = 60;
        // Half-unit bricks on top: three of them share one shown block, led by the first the
        // truck reaches in each row's driving direction.
        quarry["brickLengths"] = {0.5, 3, 3, 3};
        small_.write("small.json", description.dump());
        ASSERT_EQ(runGenerator("--description " + (small_.path() / "small.json").string() +
                               " --output-dir " + small_.path().string()),
                  0);
        start(storedSpeed, small_.path().string());
    }
    void startWithPart(Json scene, float storedSpeed = 0, const std::string& parts = kParts) {
        game = std::make_unique<DiggingTestEngine>();
        std::filesystem::create_directories(game->folder() / "parts");
        // The quarry and the files its layers' rows come in, as the game scene names them.
        scene["parts"] = Json::array();
        for (const std::string& part : gameSceneParts()) {
            if (part.rfind("SampleScene.quarry", 0) != 0) continue;
            std::filesystem::copy_file(parts + "/" + part + ".json",
                                       game->folder() / "parts" / (part + ".json"));
            scene["parts"].push_back(part);
        }
        game->settings().setFloat("speed", storedSpeed);
        game->loadJson("Quarry", scene.dump());
    }

    int activeBricks() {
        int active = 0;
        for (const auto& object : game->engine().scene().objects())
            if (object->getComponent<DisbaledDigBricks>() && object->activeInHierarchy()) ++active;
        return active;
    }

    // The dig bricks under `layer` that draw a block of ground.
    int shownBlocks(const std::string& layer) {
        int blocks = 0;
        for (const auto& row : game->find(layer).children())
            for (const auto& brick : row->children())
                if (brick->getComponent<DisbaledDigBricks>() && brick->getComponent<MeshRenderer>())
                    ++blocks;
        return blocks;
    }

    void digOutAndCount();

    TempFolder small_{"small-quarry"};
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

// The ground shows as the digging reaches it: nothing at load, layers 0 and 1 from the first frame
// (52 rows each, of 717 bricks 0.82 long and of 36 of 16, the layer under it a lane shorter at
// each end); the top layer's rows come in files of their own and are its children all the same.
TEST_F(GeneratedQuarry, HoldsSixteenLayersAlignedWithTheirGroundShownAsTheDiggingReachesThem) {
    start();
    auto& digging = game->component<GeneralDiggingParent>("Quarry/DiggingPlaces");
    ASSERT_EQ(digging.Child().size(), 16u);
    EXPECT_EQ(game->find("Quarry/GroundLayers/Layer0").childCount(), 52u);
    EXPECT_GE(digging.Child().back()->childCount(), 8u);
    EXPECT_EQ(game->find("Quarry/GroundLayers").childCount(), digging.Child().size());
    EXPECT_EQ(activeBricks(), 0);
    game->frame();
    EXPECT_EQ(activeBricks(), 52 * 717 + 52 * 36);
    EXPECT_TRUE(game->shown("Quarry/GroundLayers/Layer1"));
    EXPECT_FALSE(game->shown("Quarry/GroundLayers/Layer2"));
}

// At the starting speed and at the fastest a truck gets (20 and more stops following purchases,
// touch boosts come on top), so that no frame's step carries it past a row's start side.
TEST_F(GeneratedQuarry, SixMinutesDigEveryBrickWithTheRowEffectsOnAndEarnSixEach) {
    for (float storedSpeed : {0.0f, 24.0f}) {
        SCOPED_TRACE("stored speed " + std::to_string(storedSpeed));
        startSmall(storedSpeed);
        digOutAndCount();
        game.reset();
    }
}

TEST_F(GeneratedQuarry, JoinsTheGameSceneAndEarnsItsScorePanelSixPerBrick) {
    Json scene = Json::parse(readText(kGameScenes + std::string("/SampleScene.json")));
    // Only the quarry's part joins here: the garage's fleet, in a part of its own, stays out.
    for (Json& object : scene["objects"])
        if (object["name"] == "HUD")
            for (Json& child : object["children"])
                if (child["name"] == "Fleet")
                    for (Json& component : child["components"])
                        if (component["type"] == "Garage") component["_trucks"] = Json::array();
    startWithPart(scene);
    DigWatch watch{&game->component<ParticleEffect>("DigTruck/Effects/Digging")};
    DisbaledDigBricks::OnBrickDisabled.subscribe(&watch,
                                                 &DigWatch::DisbaledDigBricks_OnBrickDisabled);
    game->seconds(60);
    const UIScript* panel = nullptr;
    for (const auto& object : game->scene().objects())
        if (auto* found = object->getComponent<UIScript>()) panel = found;
    ASSERT_NE(panel, nullptr);
    // The first layer's bricks are 0.82 long: about six a second once the truck is in its rows.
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
    game->frame();
    // Eight rows of 96 and of 12 bricks, then the sump: seven rows of 8, eight of 4.
    const int bricks = 8 * 96 + 8 * 12 + 7 * 8 + 8 * 4;
    EXPECT_EQ(shownBlocks("Quarry/GroundLayers/Layer0"), 8 * 96 / 3);
    game->seconds(6 * 60);

    EXPECT_EQ(activeBricks(), 0);
    EXPECT_EQ(watch.dug, bricks);
    EXPECT_EQ(watch.dugWithoutEffects, 0);
    EXPECT_FLOAT_EQ(game->component<UIScript>("Score").Score(), 6.0f * static_cast<float>(bricks));
    EXPECT_EQ(game->component<GeneralDiggingParent>("Quarry/DiggingPlaces").Index(), 3);
    // The game's own lines (the guide's "0curent index") are fine; no component may fail.
    for (const std::string& line : game->log().lines())
        EXPECT_NE(line.rfind("warning: ", 0), 0u) << line;
}

}  // namespace
}  // namespace regolith
