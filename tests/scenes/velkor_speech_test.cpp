// The intro's director: skipping on a later start, the one reaction to the moving object's limit,
// the contract shown by the second camera change only, and signing through the loader.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "scene_flow_test_engine.h"
#include "scenes/following_object.h"
#include "scenes/loader_scene.h"
#include "scenes/text_writer.h"
#include "scenes/velkor_speech.h"

namespace regolith {
namespace {

constexpr const char* kLabel = "Canvas/SpeechPanel/Message";

TEST(VelkorSpeechTest, StoredSceneZeroOrMissingPlaysTheIntroAnyOtherValueSkipsIt) {
    struct Case {
        std::optional<int> stored;
        bool plays;
    };
    // The -1 case shows that only zero or a missing value plays the intro; a test for "greater
    // than zero" would treat it differently.
    for (Case each : {Case{std::nullopt, true}, Case{0, true}, Case{1, false}, Case{2, false},
                      Case{-1, false}}) {
        SCOPED_TRACE(each.stored ? std::to_string(*each.stored) : "missing");
        SceneFlowTestEngine test;
        // Leaves the key unset for nullopt, so a missing value is tested apart from a stored 0.
        if (each.stored) test.settings().setInt("scene", *each.stored);
        test.start("Velkor");
        const std::string index = std::to_string(each.stored.value_or(0));
        // Checked before any frame has run and against the whole log, so starting the scene writes
        // this line and nothing else. There is no space before the number: a missing value gives
        // "scene index0".
        EXPECT_EQ(test.log().lines(), (std::vector<std::string>{"scene index" + index}));
        EXPECT_EQ(
            SceneFlowTestEngine::field(test.component<VelkorSpeech>("Director"), "sceneIndex"),
            each.stored.value_or(0));
        test.frame();
        if (each.plays) {
            EXPECT_EQ(test.sceneName(), "Velkor");
            EXPECT_FALSE(test.shown("Canvas/Contract"));
            // After one frame a single character is visible; the "<" opens the colour tag that
            // hides the rest of the line.
            EXPECT_EQ(test.text(kLabel).substr(0, 2), "H<");
            EXPECT_FALSE(LoaderScene::onLoaderCallBack);
        } else {
            EXPECT_EQ(test.sceneName(), "LoadingScene") << "switched after the first frame";
            ASSERT_TRUE(test.runUntil([&] { return test.sceneName() != "LoadingScene"; }, 5));
            EXPECT_EQ(test.trail(),
                      (std::vector<std::string>{"Velkor", "LoadingScene", "SampleScene"}));
            // For the stored 2 and -1 this proves that the setting is rewritten to 1 on the way to
            // the game scene.
            EXPECT_EQ(test.settings().getInt("scene"), 1);
        }
    }
}

TEST(VelkorSpeechTest, TheLimitIsRaisedEveryFrameButHandledOnce) {
    SceneFlowTestEngine test;
    RaiseCounter limits;
    FollowingObject::OnCitylimited.subscribe(&limits, &RaiseCounter::heard);
    test.start("Velkor");
    test.frame(0.125f);
    SceneObject& rover = test.find("Rover");
    rover.setActive(true);
    rover.setPosition(Vec3(0.55f, rover.position().y, rover.position().z));
    // Both cameras start opposite to the state expected below, so the checks can pass only if the
    // reaction switches them.
    test.find("CityCamera").setActive(true);
    test.find("PlayerCamera").setActive(false);
    test.frames(6, 0.125f);
    EXPECT_EQ(limits.count, 6);
    EXPECT_EQ(FollowingObject::OnCitylimited.subscriberCount(), 1u) << "the director left";
    EXPECT_EQ(TextWriter::SecondSpeechfinished.subscriberCount(), 1u) << "subscribed once";
    EXPECT_TRUE(test.shown("PlayerCamera"));
    EXPECT_FALSE(test.shown("CityCamera"));
    // Handed over once (after the typewriter's step of the first frame), the second line goes on
    // at a character per frame: five of them.
    const std::string second = VelkorSpeech::kSecondLine;
    // The whole line is in the label from the start: the typed part first, then the remainder
    // inside a fully transparent colour tag.
    EXPECT_EQ(test.text(kLabel),
              second.substr(0, 5) + "<color=#00000000> " + second.substr(5) + "</color>");
}

TEST(VelkorSpeechTest, OnlyTheSecondSpeechfinishedShowsTheContract) {
    SceneFlowTestEngine test;
    RaiseCounter finished;
    TextWriter::SecondSpeechfinished.subscribe(&finished, &RaiseCounter::heard);
    test.start("Velkor");
    std::vector<bool> contractAfterRaise;
    ASSERT_TRUE(test.runUntil(
        [&] {
            // The vector's size is the number of raises already recorded. At the first raise 1 > 0
            // stores false; later calls see 1 > 1 and store nothing until the second raise, where
            // 2 > 1 stores true. Two raises between calls would leave one entry and fail the
            // comparison.
            if (finished.count > static_cast<int>(contractAfterRaise.size()))
                contractAfterRaise.push_back(test.shown("Canvas/Contract"));
            return finished.count == 2;
        },
        60, 0.05f));
    EXPECT_EQ(contractAfterRaise, (std::vector<bool>{false, true}));
    EXPECT_EQ(TextWriter::SecondSpeechfinished.subscriberCount(), 1u) << "the director left";
    // The condition is never met, so this just lets the scene run on; its result is ignored on
    // purpose.
    test.runUntil([] { return false; }, 10, 0.05f);
    EXPECT_EQ(finished.count, 2) << "raised twice per story";
    EXPECT_EQ(test.sceneName(), "Velkor") << "waits for the signature";
}

TEST(VelkorSpeechTest, SigningLoadsTheGameSceneThroughTheLoader) {
    SceneFlowTestEngine test;
    test.start("Velkor");
    test.frame();
    // Called directly after one frame, so the test does not wait for the speech or the contract.
    test.component<VelkorSpeech>("Director").ChangeScene();
    test.frame();
    EXPECT_EQ(test.sceneName(), "LoadingScene");
    // Must be an ASSERT: the next line dereferences the callback, which is empty until a load is
    // requested.
    ASSERT_TRUE(LoaderScene::onLoaderCallBack);
    EXPECT_EQ(LoaderScene::onLoaderCallBack->scene, LoaderScene::Scene::SampleScene);
}

}  // namespace
}  // namespace regolith
