// The touch camera in the real game scene, in a real window under Xvfb driven by xdotool: a
// left-drag pans the camera and the wheel changes its height; the camera is read from the dump
// that the game writes when it quits. Skipped, saying why, where Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "support/xvfb_window.h"

namespace regolith {
namespace {

using namespace std::chrono_literals;

// The rig's first view (assets/scenes/SampleScene.json).
constexpr float kStartX = 11, kStartY = 90, kStartZ = 82;

class CameraWindowTest : public XvfbWindowTest {
  protected:
    // Runs the game scene from a first start, plays the xdotool commands (on the game's window,
    // each in frames of its own), quits and returns the camera's dump.
    nlohmann::json play(const std::vector<std::string>& commands) {
        auto dump = folder() / "dump.json";
        pid_t game =
            startGame({"--scene", "SampleScene", "--data-dir", (folder() / "data").string(),
                       "--dump", dump.string(), "--size", "540x960"});
        EXPECT_TRUE(onGameWindow("")) << "no game window appeared";
        // The window opens before the site has loaded, and the first frame comes after it.
        EXPECT_TRUE(waitForOutput("window: first frame shown", Milliseconds(30000)))
            << "the game never drew a frame";
        EXPECT_TRUE(playOnGameWindow(commands));
        return quitAndReadDump(game, dump);
    }
    nlohmann::json playAndReadCamera(const std::vector<std::string>& commands) {
        return fieldOf(play(commands), "Main Camera", "");
    }
};

TEST_F(CameraWindowTest, ALeftDragPansTheCameraOverTheGroundAtItsHeight) {
    // Window pixels, y down: over the quarry to the right and down, in small steps and under 150
    // pixels in all, so that no glide follows; below the boost guide's bubble, which a slow
    // machine may already show, and a finger on it is the HUD's.
    auto camera = playAndReadCamera(
        {"mousemove --window %1 150 620 mousedown 1", "mousemove --window %1 180 650",
         "mousemove --window %1 210 680", "mousemove --window %1 240 710", "mouseup 1"});
    ASSERT_TRUE(camera.is_array()) << "no camera in the dump";
    // Screen right is world -X and screen down world +Z for the camera, and the camera moves
    // against the finger.
    EXPECT_GT(camera[0].get<float>(), kStartX + 1);
    EXPECT_LT(camera[2].get<float>(), kStartZ - 1);
    EXPECT_NEAR(camera[1].get<float>(), kStartY, 1e-3f);
}

TEST_F(CameraWindowTest, TheWheelOverTheSiteZoomsOutWithinTheHeightRange) {
    auto out =
        playAndReadCamera({"mousemove --window %1 270 450", "click 5", "click 5", "click 5"});
    ASSERT_TRUE(out.is_array()) << "no camera in the dump";
    EXPECT_GT(out[1].get<float>(), kStartY + 1);
    EXPECT_LE(out[1].get<float>(), 160);
}

TEST_F(CameraWindowTest, AClickOnAButtonBuysWithoutMovingTheCamera) {
    // The rent button (affordable at a first start) lies at window pixels 360..510 x 810..935;
    // the press drifts a few pixels before it lifts, as a hand does.
    auto state = play({"mousemove --window %1 435 870 mousedown 1", "mousemove --window %1 441 864",
                       "mouseup 1"});
    ASSERT_TRUE(state.contains("objects")) << "no dump written on quit";
    EXPECT_EQ(fieldOf(state, "HUD/ScorePanel", "UIScript", "levelScore"), 2);  // one rental
    auto camera = fieldOf(state, "Main Camera", "");
    EXPECT_FLOAT_EQ(camera[0].get<float>(), kStartX);
    EXPECT_FLOAT_EQ(camera[1].get<float>(), kStartY);
    EXPECT_FLOAT_EQ(camera[2].get<float>(), kStartZ);
}

}  // namespace
}  // namespace regolith
