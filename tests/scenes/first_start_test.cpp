// The launch path end to end, with the game's own intro and loading scenes: a first start plays
// the story, the player signs the contract with a touch on SIGN, the loading screen loads the
// game scene, and "scene" = 1 is in the file; the next start skips the intro.
#include <gtest/gtest.h>

#include "platform/ui_rect.h"
#include "platform/ui_widget.h"
#include "scene_flow_test_engine.h"
#include "scenes/velkor_speech.h"

namespace regolith {
namespace {

constexpr const char* kSign = "Canvas/Contract/Paper/SignButton";

void tap(SceneFlowTestEngine& test, Vec2 at) {
    test.frame(1.0f / 60.0f, {Touch{0, TouchPhase::Began, at, {0, 0}}});
    test.frame(1.0f / 60.0f, {Touch{0, TouchPhase::Ended, at, {0, 0}}});
}

TEST(FirstStartTest, TheStoryThenTheSignatureThenTheGameSceneAndLaterStartsSkipTheIntro) {
    TempFolder data("scene-flow-first-start");
    {
        SceneFlowTestEngine test(SceneFlowTestEngine::fileStore(data.path()));
        test.start("Velkor");
        ASSERT_TRUE(test.runUntil([&] { return test.shown("Canvas/Contract"); }, 45));
        EXPECT_GT(test.clock(), 30) << "two lines and two camera changes";
        EXPECT_EQ(test.text("Canvas/SpeechPanel/Message"),
                  std::string(VelkorSpeech::kSecondLine) + "<color=#00000000> </color>");
        EXPECT_FALSE(test.settings().hasInt("scene"));

        Vec2 sign = test.component<UiRect>(kSign).screenRect().center();
        ASSERT_EQ(test.ui.pointerAt(sign), &test.component<UiWidget>(kSign));
        tap(test, sign);
        EXPECT_EQ(test.sceneName(), "LoadingScene") << "at once after the click";
        ASSERT_TRUE(test.runUntil([&] { return test.sceneName() != "LoadingScene"; }, 5));
        EXPECT_EQ(test.trail(),
                  (std::vector<std::string>{"Velkor", "LoadingScene", "SampleScene"}));
        EXPECT_TRUE(test.has("GameMarker"));
        EXPECT_EQ(test.log().lines(), (std::vector<std::string>{"scene index0"}));
    }
    EXPECT_EQ(SceneFlowTestEngine::fileStore(data.path())->getInt("scene"), 1);

    SceneFlowTestEngine again(SceneFlowTestEngine::fileStore(data.path()));
    again.start("Velkor");
    again.frame();
    EXPECT_EQ(again.sceneName(), "LoadingScene");
    ASSERT_TRUE(again.runUntil([&] { return again.sceneName() != "LoadingScene"; }, 5));
    EXPECT_EQ(again.trail(), (std::vector<std::string>{"Velkor", "LoadingScene", "SampleScene"}));
    EXPECT_EQ(again.log().lines(), (std::vector<std::string>{"scene index1"}));
}

}  // namespace
}  // namespace regolith
