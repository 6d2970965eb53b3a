// The golden record: fixed headless runs of the real binary (the intro into the game scene, ten
// minutes of digging with purchases and touches, a resumed game, the services tour), each dump
// hashed (FNV-1a 64 over the dump's bytes) and compared with tests/app/golden_record.txt, one
// line per run: "name hash". Engine work (storage, schedule, caching) must keep every dump byte
// for byte. A change that alters the game on purpose updates the hashes in the same commit and
// says why in its message. To rewrite the file after such a change:
//   REGOLITH_UPDATE_GOLDEN=1 ctest --test-dir build -R Golden
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/engine_fixture.h"

namespace regolith {
namespace {

const std::filesystem::path kGoldenFile = REGOLITH_TEST_DIR "/app/golden_record.txt";

struct GoldenRun {
    const char* name;
    const char* sceneDir;  // nullptr: the game's own scenes
    std::string scenario;  // "@N" in a dump step stands for the N-th dump file
    int dumps;
};

// Steps run at the start of their frame; dumps come first in a frame, so each shows the state
// that the actions after it meet.
const GoldenRun kRuns[] = {
    {"intro_to_game_scene", nullptr, R"({
        "scene": "Velkor", "dt": 0.05, "seconds": 52,
        "steps": [
            {"at": 20, "dump": "@0"},
            {"at": 44, "dump": "@1"},
            {"at": 44, "widget": "Canvas/Contract/Paper/SignButton", "event": "click"},
            {"at": 44.1, "dump": "@2"},
            {"at": 52, "dump": "@3"}
        ]})",
     4},
    {"ten_minutes_of_digging", nullptr, R"({
        "scene": "SampleScene", "seconds": 600,
        "settings": {"ints": {"scene": 1}, "floats": {"score": 1200}},
        "steps": [
            {"at": 3, "call": "MoneyButton.MoneyButtonPointerDown"},
            {"at": 3.1, "call": "MoneyButton.MoneyButtonPointerUp"},
            {"at": 8, "tap": [270, 480]},
            {"at": 9, "tap": [100, 300]},
            {"at": 15, "drag": {"from": [100, 500], "to": [400, 520], "frames": 12}},
            {"at": 30, "dump": "@0"},
            {"at": 40, "call": "SpeedButton.SpeedButtonPointerDown"},
            {"at": 40.1, "call": "SpeedButton.SpeedButtonPointerUp"},
            {"at": 90, "call": "UIScript.RentACarPointerDown"},
            {"at": 90.1, "call": "UIScript.RentAPointerUp"},
            {"at": 120, "touches": [{"id": 0, "phase": "began", "x": 300, "y": 400},
                                    {"id": 1, "phase": "began", "x": 200, "y": 600}]},
            {"at": 120.2, "touches": [{"id": 0, "phase": "ended", "x": 300, "y": 400},
                                      {"id": 1, "phase": "ended", "x": 200, "y": 600}]},
            {"at": 200, "pause": true},
            {"at": 201, "pause": false},
            {"at": 300, "dump": "@1"},
            {"at": 320, "call": "MoneyButton.MoneyButtonPointerDown"},
            {"at": 320.1, "call": "MoneyButton.MoneyButtonPointerUp"},
            {"at": 330, "call": "SpeedButton.SpeedButtonPointerDown"},
            {"at": 330.1, "call": "SpeedButton.SpeedButtonPointerUp"},
            {"at": 450, "tap": [270, 480]},
            {"at": 599, "dump": "@2"}
        ]})",
     3},
    {"resumed_game", nullptr, R"({
        "scene": "Velkor", "dt": 0.025, "seconds": 90,
        "settings": {"ints": {"scene": 1, "ParentLayerIndex": 5},
                     "floats": {"score": 12345, "moneyScore": 1500, "level": 3, "popup": 14,
                                "speed": 5.1, "carrySpeed": 7.1, "speedScore": 1000,
                                "speedLevel": 2, "rentCar": 500, "rentLevel": 2}},
        "steps": [
            {"at": 2, "dump": "@0"},
            {"at": 10, "call": "MoneyButton.MoneyButtonPointerDown"},
            {"at": 10.1, "call": "MoneyButton.MoneyButtonPointerUp"},
            {"at": 20, "tap": [270, 480]},
            {"at": 89, "dump": "@1"}
        ]})",
     2},
    {"services_tour", REGOLITH_TEST_DIR "/app/fixtures", R"({
        "scene": "ServicesTour",
        "steps": [
            {"at": 0.5, "tap": [270, 85]},
            {"at": 1.0, "set": "Animator.flags", "value": ["Rise"]},
            {"at": 1.5, "dump": "@0"},
            {"at": 2.5, "dump": "@1"}
        ]})",
     2},
};

std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t hash = 0xcbf29ce484222325ull) {
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string hex(std::uint64_t value) {
    std::ostringstream out;
    out << std::hex << value;
    return std::string(16 - std::min<std::size_t>(16, out.str().size()), '0') + out.str();
}

// Runs one scenario through build/regolith and hashes its dumps in order.
std::string runAndHash(const GoldenRun& run) {
    TempFolder folder("golden");
    std::string scenario = run.scenario;
    for (int i = 0; i < run.dumps; ++i) {
        const std::string mark = "\"@" + std::to_string(i) + "\"";
        const std::string file =
            "\"" + (folder.path() / ("dump" + std::to_string(i))).string() + ".json\"";
        for (auto at = scenario.find(mark); at != std::string::npos; at = scenario.find(mark))
            scenario.replace(at, mark.size(), file);
    }
    auto scenarioFile = folder.write("scenario.json", scenario);
    std::string arguments = "--headless --quiet --data-dir '" + (folder.path() / "data").string() +
                            "' --scenario '" + scenarioFile.string() + "'";
    if (run.sceneDir) arguments += std::string(" --scene-dir '") + run.sceneDir + "'";
    ProgramRun result = runRegolith(arguments);
    if (result.exitCode != 0) return "run failed: " + result.output;
    std::uint64_t hash = fnv1a64("");
    for (int i = 0; i < run.dumps; ++i)
        hash = fnv1a64(readText(folder.path() / ("dump" + std::to_string(i) + ".json")), hash);
    return hex(hash);
}

std::map<std::string, std::string> readGolden() {
    std::map<std::string, std::string> golden;
    std::ifstream in(kGoldenFile);
    std::string name, hash;
    while (in >> name >> hash) golden[name] = hash;
    return golden;
}

TEST(GoldenRecord, FixedHeadlessRunsDumpExactlyTheCommittedState) {
    const char* update = std::getenv("REGOLITH_UPDATE_GOLDEN");
    const bool rewrite = update && std::string(update) == "1";
    std::map<std::string, std::string> golden = readGolden();
    std::ostringstream rewritten;
    for (const GoldenRun& run : kRuns) {
        std::string hash = runAndHash(run);
        ASSERT_EQ(hash.size(), 16u) << run.name << ": " << hash;
        rewritten << run.name << ' ' << hash << '\n';
        if (!rewrite) {
            EXPECT_EQ(hash, golden[run.name])
                << run.name << " dumps differ from the golden record (see this file's header)";
        }
    }
    if (rewrite) std::ofstream(kGoldenFile, std::ios::binary | std::ios::trunc) << rewritten.str();
}

}  // namespace
}  // namespace regolith
