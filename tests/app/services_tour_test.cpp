// One fixture scene uses every engine service (contacts, touches and widgets, camera, UI labels
// and images, world labels, particles, animation flags) and runs headless through the harness.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine_fixture.h"

using namespace regolith;

namespace {

// Plays one scene through the program with a tap, a flag change and two dumps, then checks the
// services by what they left in the dumped fields, positions and log. The helper finds a
// component's fields by object path and type, and gives null when there is no match. The pointer
// it returns leads into the dump, which has to stay alive while it is used.
const nlohmann::json* componentOf(const nlohmann::json& dump, const std::string& path,
                                  const std::string& type) {
    for (const auto& object : dump["objects"])
        if (object["path"] == path)
            for (const auto& component : object["components"])
                if (component["type"] == type) return &component["fields"];
    return nullptr;
}

TEST(ServicesTour, EveryServiceRunsFromASceneFileThroughTheHarness) {
    TempFolder folder("tour");
    // The raw string is closed and reopened around the two dump paths, which are known only at run
    // time.
    auto scenario = folder.write("tour.json", R"({
        "scene": "ServicesTour",
        "steps": [
            {"at": 0.5, "tap": [270, 85]},
            {"at": 1.0, "set": "Animator.flags", "value": ["Rise"]},
            {"at": 1.5, "dump": ")" + (folder.path() / "mid.json").string() +
                                                  R"("},
            {"at": 2.5, "dump": ")" + (folder.path() / "end.json").string() +
                                                  R"("}
        ]})");
    ProgramRun run = runRegolith(
        "--headless --quiet --scene-dir " REGOLITH_TEST_DIR "/app/fixtures --data-dir " +
        (folder.path() / "data").string() + " --scenario " + scenario.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto mid = nlohmann::json::parse(readText(folder.path() / "mid.json"));
    auto end = nlohmann::json::parse(readText(folder.path() / "end.json"));

    std::vector<std::string> log = end["log"];
    // A line that is missing gets the log's size as its index. The last of the three comparisons
    // rules that out for the end of the contact, and the two before it then rule it out for the
    // earlier lines.
    auto index = [&](const std::string& line) {
        return std::find(log.begin(), log.end(), line) - log.begin();
    };
    EXPECT_LT(index("probe pressed 1"), index("contact begin Gate Rover"));
    EXPECT_LT(index("contact begin Gate Rover"), index("contact end Gate Rover"));
    EXPECT_LT(index("contact end Gate Rover"), static_cast<long>(log.size()));

    EXPECT_EQ((*componentOf(end, "Canvas/Button/Caption", "UiLabel"))["text"],
              "TAP <color=#FFD54AFF>ME</color>");
    EXPECT_FLOAT_EQ((*componentOf(end, "Canvas/Bar", "UiImage"))["fillAmount"].get<float>(), 0.25f);
    EXPECT_TRUE((*componentOf(end, "Rover", "ParticleEffect"))["playing"].get<bool>());
    EXPECT_EQ((*componentOf(mid, "Tower", "Animator"))["flags"], nlohmann::json::array({"Rise"}));

    auto towerAt = [](const nlohmann::json& dump) {
        for (const auto& object : dump["objects"])
            if (object["path"] == "Tower") return object["position"][1].get<float>();
        // Below both expected ranges, so a missing Tower fails the checks.
        return -1.0f;
    };
    EXPECT_GT(towerAt(mid), 0.5f);  // halfway up its one-second rise
    EXPECT_LT(towerAt(mid), 1.5f);
    // The flag set at 1.0 s starts a rise of one second, so by 2.5 s it is over and the height can
    // be compared exactly instead of within a range.
    EXPECT_FLOAT_EQ(towerAt(end), 2.0f);
}

}  // namespace
