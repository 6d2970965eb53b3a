// A window session replayed headless: the real binary plays the game scene in a window under
// Xvfb, driven by xdotool (a rental bought, a drag over the site, the back button), recording
// its input with --record-input; a --headless run of the recording then
// writes the same dump as the window wrote when it closed. Left out of the comparison: the log
// lines that the window alone writes (its GL context, its sound output, its screenshots), and
// the data folder each run keeps its progress in, which the settings panel names.
// Run it alone with `ctest --test-dir build -L window-replay`. Skipped, saying why, where Xvfb or
// xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/xvfb_window.h"

namespace regolith {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Json = nlohmann::json;

// Log lines only a window writes: what it opened, what it plays sound on, what it showed.
bool windowOnly(const std::string& line) {
    for (const char* prefix : {"window: ", "sound: ", "screenshot written to "})
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

Json comparable(const Json& dump, const fs::path& dataFolder) {
    std::string text = dump.dump();
    const std::string folder = dataFolder.string();
    for (auto at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
        text.replace(at, folder.size(), "DATA");
    Json made = Json::parse(text);
    Json kept = Json::array();
    for (const auto& line : made["log"])
        if (!windowOnly(line.get<std::string>())) kept.push_back(line);
    made["log"] = std::move(kept);
    // The time of leaving is the system's clock in a window and the virtual one in a replay.
    if (made.contains("settings") && made["settings"].contains("ints"))
        made["settings"]["ints"].erase("awayTime");
    return made;
}

Json readJson(const fs::path& file) {
    std::ifstream in(file);
    return in ? Json::parse(in, nullptr, false) : Json();
}

using WindowReplay = XvfbWindowTest;

TEST_F(WindowReplay, AWindowSessionReplaysHeadlessToTheSameDump) {
    const fs::path recording = folder() / "session.json";
    const fs::path windowDump = folder() / "window.json";
    const fs::path replayDump = folder() / "replay.json";
    pid_t game =
        startGame({"--scene", "SampleScene", "--data-dir", (folder() / "window").string(), "--dump",
                   windowDump.string(), "--record-input", recording.string(), "--size", "540x960"});
    ASSERT_TRUE(onGameWindow("")) << "no game window appeared";
    ASSERT_TRUE(waitForOutput("window: first frame shown", 30000ms))
        << "the game never drew a frame";
    // Window pixels, y down. The rent button (affordable at a first start) lies at 360..510 x
    // 810..935; the drag crosses the quarry; Escape is the back button, which opens the
    // settings panel. Each input is sent once the game has taken the ones before it.
    for (const char* command :
         {"mousemove --window %1 435 870 click 1",
          "mousemove --window %1 150 620 mousedown 1 mousemove --window %1 180 650 "
          "mousemove --window %1 210 680 mouseup 1",
          "key Escape"}) {
        ASSERT_TRUE(onGameWindow(command)) << command;
        ASSERT_TRUE(waitForInputsHandled()) << "the game did not take: " << command;
    }
    const Json played = quitAndReadDump(game, windowDump);
    ASSERT_TRUE(played.contains("objects")) << "the window wrote no dump on quit";
    const Json scenario = readJson(recording);
    ASSERT_TRUE(scenario.is_object() && scenario.contains("steps"))
        << "no recording was written to " << recording;
    // The click and the drag each began a touch, and Escape pressed the back button: a session
    // that recorded none of them would replay trivially.
    int began = 0, backs = 0;
    for (const Json& step : scenario["steps"]) {
        backs += step.contains("back");
        for (const Json& touch : step.value("touches", Json::array()))
            began += touch["phase"] == "began";
    }
    EXPECT_EQ(began, 2);
    EXPECT_EQ(backs, 1);

    const std::vector<std::string> replay{REGOLITH_BINARY,
                                          "--headless",
                                          "--quiet",
                                          "--scenario",
                                          recording.string(),
                                          "--data-dir",
                                          (folder() / "replay").string(),
                                          "--dump",
                                          replayDump.string(),
                                          "--size",
                                          "540x960"};
    ASSERT_EQ(waitFor(spawn(replay, {}, folder() / "replay.log"), 60000ms), 0)
        << "the headless replay did not run to its end; see " << (folder() / "replay.log");
    const Json replayed = readJson(replayDump);
    ASSERT_TRUE(replayed.contains("objects")) << "the replay wrote no dump";
    EXPECT_EQ(replayed["frame"], played["frame"]);
    const Json a = comparable(played, folder() / "window");
    const Json b = comparable(replayed, folder() / "replay");
    EXPECT_EQ(b["log"], a["log"]);
    EXPECT_EQ(b["settings"], a["settings"]);
    ASSERT_EQ(b["objects"].size(), a["objects"].size());
    int differing = 0;
    for (std::size_t i = 0; i < a["objects"].size() && differing < 3; ++i)
        if (b["objects"][i] != a["objects"][i]) {
            ++differing;
            ADD_FAILURE() << "differs after the replay: " << a["objects"][i]["path"];
        }
    EXPECT_TRUE(a == b) << "the dumps differ beyond the window's own log lines";
}

}  // namespace
}  // namespace regolith
