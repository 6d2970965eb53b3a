// The real binary in a real window under Xvfb, driven by xdotool: a click on a widget calls its
// bound operation, a drag gives began, moved and ended touches with the right deltas, and a
// window resized while the game runs lays the HUD out again for its new shape.
// Skipped, saying why, where Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/xvfb_window.h"

namespace regolith {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using WindowEndToEnd = XvfbWindowTest;

TEST_F(WindowEndToEnd, ClickCallsTheBoundOperationAndDragGivesTouchesWithDeltas) {
    fs::path dump = folder() / "dump.json";
    pid_t game = startGame(
        {"--scene", "WindowProbe", "--scene-dir", REGOLITH_TEST_DIR "/app/fixtures", "--data-dir",
         (folder() / "data").string(), "--dump", dump.string(), "--size", "540x960"});
    ASSERT_TRUE(onGameWindow("")) << "no game window appeared";
    ASSERT_TRUE(waitForOutput("window: first frame shown", 30000ms));
    // The widget covers window pixels 20..220 x 20..120 (y down) on the 540x960 window.
    ASSERT_TRUE(playOnGameWindow(
        {"mousemove --window %1 120 70 click 1", "mousemove --window %1 300 600 mousedown 1",
         "mousemove --window %1 340 560", "mousemove --window %1 380 520", "mouseup 1"}));
    auto state = quitAndReadDump(game, dump);
    ASSERT_TRUE(state.contains("log")) << "no dump written on quit";
    std::vector<std::string> log = state["log"];
    auto has = [&](const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    };
    EXPECT_TRUE(has("probe pressed 1"));
    EXPECT_TRUE(has("touch 0 began 120 890 0 0"));  // y measured from the bottom
    EXPECT_TRUE(has("touch 0 began 300 360 0 0"));
    int dx = 0, dy = 0, moves = 0;
    bool ended = false;
    for (const auto& line : log) {
        int x, y, ldx, ldy;
        if (std::sscanf(line.c_str(), "touch 0 moved %d %d %d %d", &x, &y, &ldx, &ldy) == 4) {
            dx += ldx;
            dy += ldy;
            ++moves;
        }
        ended |= line == "touch 0 ended 380 440 0 0";
    }
    EXPECT_GE(moves, 1);  // the moves' sum is what counts
    EXPECT_EQ(dx, 80);
    EXPECT_EQ(dy, 80);
    EXPECT_TRUE(ended);
}

TEST_F(WindowEndToEnd, AWindowResizedToLandscapeWhilePlayingTakesClicksWhereItsButtonsNowAre) {
    fs::path dump = folder() / "dump.json";
    pid_t game = startGame({"--scene", "SampleScene", "--data-dir", (folder() / "data").string(),
                            "--dump", dump.string(), "--size", "540x960"});
    ASSERT_TRUE(onGameWindow("")) << "no game window appeared";
    ASSERT_TRUE(waitForOutput("window: first frame shown", 30000ms));
    // At 1000x560 the HUD (1080x1200 reference pixels, expanded) scales by 560/1200, and the
    // rent button (affordable at a first start) covers window pixels 588..737 x 392..541, y
    // down: all of it right of where the 540-pixel-wide window ended.
    ASSERT_TRUE(playOnGameWindow(
        {"windowsize --sync %1 1000 560", "mousemove --window %1 662 467 click 1"}));
    auto state = quitAndReadDump(game, dump);
    ASSERT_TRUE(state.contains("objects")) << "no dump written on quit";
    EXPECT_EQ(fieldOf(state, "HUD/ScorePanel", "UIScript", "levelScore"), 2) << "one rental";
}

}  // namespace
}  // namespace regolith
