// What the scene flow refuses at load (with the file, object and field named), what a dump shows
// of its static state, and the reset that puts that state back between runs.
#include <gtest/gtest.h>

#include <string>

#include "platform/scene_load_error.h"
#include "scene_flow_test_engine.h"
#include "scenes/following_object.h"
#include "scenes/loader_scene.h"
#include "scenes/text_writer.h"

namespace regolith {
namespace {

// Starts broken fixture scenes and checks that each is refused with an error naming its file,
// object and field, then checks the static state of the scene flow. That state outlives an engine,
// so the second test fills it by hand, reads it through the registry as a dump does, and expects
// resetStatics to empty it. Neither test runs a frame.
TEST(ScenesRegistrationTest, ScenesThatWouldStallTheStoryOrTheScreenAreRefusedWithTheFieldNamed) {
    struct Case {
        const char* scene;
        const char* message;
    };
    for (Case each :
         {Case{"bad_progress_bar",
               "object 'Bar', field 'LoadingProgressBar': draws into a UiImage"},
          Case{"bad_caption", "object 'Caption', field 'Loading.textMesh': must refer"},
          Case{"bad_director", "object 'Director', field 'VelkorSpeech.contract': must refer"},
          Case{"bad_following_object",
               "object 'Model/Rover', field 'FollowingObject': must start at an x below 0.55"}}) {
        SCOPED_TRACE(each.scene);
        SceneFlowTestEngine test;
        // Caught by hand and not with EXPECT_THROW, because the text of the error is what matters
        // here.
        try {
            test.start(each.scene);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const SceneLoadError& error) {
            EXPECT_NE(std::string(error.what()).find(std::string(each.scene) + ".json"),
                      std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find(each.message), std::string::npos)
                << error.what();
        }
    }
}

// Reads the value at the time of the call, so it can be used before and after a reset. An unknown
// name throws, so it can't be mistaken for a static that reads as null.
Json staticOf(const Registry& registry, const std::string& name) {
    for (const StaticField& each : registry.statics())
        if (each.name == name) return each.read();
    throw std::out_of_range("no static " + name);
}

TEST(ScenesRegistrationTest, TheStaticStateIsShownAndReset) {
    Registry registry;
    registerScenes(registry);
    RaiseCounter counter;
    FollowingObject::OnCitylimited.subscribe(&counter, &RaiseCounter::heard);
    TextWriter::SecondSpeechfinished.subscribe(&counter, &RaiseCounter::heard);
    LoaderScene::onLoaderCallBack = LoaderScene::LoadAction{LoaderScene::Scene::SampleScene};
    LoaderScene::operation = SceneLoad::fake(0.45f, false);
    EXPECT_EQ(staticOf(registry, "LoaderScene.onLoaderCallBack"), "SampleScene");
    // The dump shows the handle's raw progress, not the 0.5 that the bar would draw for it.
    EXPECT_FLOAT_EQ(staticOf(registry, "LoaderScene.operation")["progress"].get<float>(), 0.45f);
    EXPECT_EQ(staticOf(registry, "FollowingObject.OnCitylimited")["subscribers"], 1);
    EXPECT_EQ(staticOf(registry, "TextWriter.SecondSpeechfinished")["subscribers"], 1);

    // The events are static and outlive the counter, so this also drops its subscriptions before
    // it goes out of scope.
    registry.resetStatics();
    EXPECT_TRUE(staticOf(registry, "LoaderScene.onLoaderCallBack").is_null());
    EXPECT_TRUE(staticOf(registry, "LoaderScene.operation").is_null());
    EXPECT_EQ(FollowingObject::OnCitylimited.subscriberCount(), 0u);
    EXPECT_EQ(TextWriter::SecondSpeechfinished.subscriberCount(), 0u);
}

}  // namespace
}  // namespace regolith
