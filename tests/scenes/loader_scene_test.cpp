// The loader and the loading screen: every switch passes through "LoadingScene", the pending
// action fires once on its first frame, the background load starts one frame later and records
// "scene" = 1 at once, the bar shows the scaled progress and the caption cycles in real time.
#include <gtest/gtest.h>

#include "platform/ui_image.h"
#include "platform/ui_widget.h"
#include "scene_flow_test_engine.h"
#include "scenes/loader_call_back.h"
#include "scenes/loader_scene.h"

namespace regolith {
namespace {

using Scene = LoaderScene::Scene;

// The engine's constructor resets the static state, so the first check finds no handle and a full
// bar. The cases then put fake handles in the static slot that both GetLoadingProgress and the bar
// depend on.
TEST(LoaderSceneTest, ProgressIsTheHandlesProgressOverNineTenthsClampedAndFullWithoutAHandle) {
    SceneFlowTestEngine test;
    test.start("LoadingScene");
    EXPECT_FLOAT_EQ(LoaderScene::GetLoadingProgress(), 1.0f) << "no load has started";
    struct Case {
        float progress;
        bool done;
        float shown;
    };
    // 0.45 / 0.9 gives 0.5 and 0.9 / 0.9 gives 1, whether or not the load is done. 1 / 0.9 would
    // be about 1.11 and is clamped to 1.
    for (Case each : {Case{0, false, 0}, Case{0.45f, false, 0.5f}, Case{0.9f, false, 1},
                      Case{0.9f, true, 1}, Case{1, true, 1}}) {
        SCOPED_TRACE(each.progress);
        LoaderScene::operation = SceneLoad::fake(each.progress, each.done);
        EXPECT_FLOAT_EQ(LoaderScene::GetLoadingProgress(), each.shown);
        // The bar is redrawn by a frame, so its fill is read only after one has run.
        test.frame();
        EXPECT_FLOAT_EQ(test.component<UiImage>("Canvas/Track/Bar").fillAmount(), each.shown)
            << "the bar draws the same value";
    }
}

// Follows one load frame by frame: the request, the switch to the loading scene, the pending
// action on that scene's first frame, the handle on the next one, and then the wanted scene.
TEST(LoaderSceneTest, LoadSwitchesToTheLoadingSceneWhichLoadsTheWantedSceneInTheBackground) {
    SceneFlowTestEngine test;
    test.start("Blank");
    test.frame();
    LoaderScene::Load(Scene::SampleScene);
    EXPECT_EQ(test.sceneName(), "Blank") << "the switch happens at the end of the frame";
    test.frame();
    ASSERT_EQ(test.sceneName(), "LoadingScene");
    ASSERT_TRUE(LoaderScene::onLoaderCallBack);
    EXPECT_EQ(LoaderScene::onLoaderCallBack->scene, Scene::SampleScene);

    test.frame();  // the loading scene's first frame runs the action
    EXPECT_FALSE(LoaderScene::onLoaderCallBack);
    ASSERT_EQ(test.count("Loading Game Object"), 1);
    EXPECT_NE(test.find("Loading Game Object").getComponent<LoaderScene::LoadingComponent>(),
              nullptr);
    EXPECT_FALSE(LoaderScene::operation) << "the screen is drawn once before the load begins";
    // Without a handle the progress reads as 1, so the bar is full for this one frame and drops
    // once the load begins.
    EXPECT_FLOAT_EQ(test.component<UiImage>("Canvas/Track/Bar").fillAmount(), 1.0f);

    test.frame();
    ASSERT_TRUE(LoaderScene::operation);
    EXPECT_EQ(LoaderScene::operation->sceneName(), "SampleScene");
    // Starts below the range of the progress, so a first reading of 0 passes.
    float previous = -1;
    // The clock limit ends the loop if the load never finishes; the trail check below then fails
    // instead of the test hanging.
    while (test.sceneName() == "LoadingScene" && test.clock() < 5) {
        // Read before the frame is run, because that frame may already switch to the wanted scene.
        float shown = LoaderScene::GetLoadingProgress();
        EXPECT_GE(shown, previous);
        previous = shown;
        test.frame();
    }
    EXPECT_EQ(test.trail(), (std::vector<std::string>{"Blank", "LoadingScene", "SampleScene"}));
    EXPECT_TRUE(test.has("GameMarker"));
    EXPECT_FALSE(test.has("Loading Game Object")) << "unloaded with the loading scene";
    EXPECT_TRUE(LoaderScene::operation->isDone()) << "the handle is kept after the load";
    EXPECT_FLOAT_EQ(LoaderScene::GetLoadingProgress(), 1.0f);
}

// The pending action is a single slot, so a second Load in the same frame replaces the first. Both
// orders are tried, so that neither scene can win by a fixed preference, and the trail shows the
// loading scene entered only once.
TEST(LoaderSceneTest, OnlyTheLastLoadBeforeTheLoadingScenesFirstFrameIsLoaded) {
    struct Case {
        Scene first, second;
        const char* reached;
    };
    for (Case each : {Case{Scene::Velkor, Scene::SampleScene, "SampleScene"},
                      Case{Scene::SampleScene, Scene::Velkor, "Velkor"}}) {
        SCOPED_TRACE(each.reached);
        SceneFlowTestEngine test;
        test.start("Blank");
        test.frame();
        LoaderScene::Load(each.first);
        LoaderScene::Load(each.second);
        test.frame();
        ASSERT_EQ(test.sceneName(), "LoadingScene");
        ASSERT_TRUE(test.runUntil([&] { return test.sceneName() != "LoadingScene"; }, 5));
        EXPECT_EQ(test.trail(), (std::vector<std::string>{"Blank", "LoadingScene", each.reached}));
    }
}

TEST(LoaderSceneTest, ThePendingActionRunsOncePerLoadingScene) {
    SceneFlowTestEngine test;
    test.start("Blank");
    test.frame();
    LoaderScene::Load(Scene::SampleScene);
    // The first of these frames ends with the switch to the loading scene; the second is that
    // scene's first frame and runs the action.
    test.frames(2);
    ASSERT_EQ(test.count("Loading Game Object"), 1);
    EXPECT_EQ(test.field(test.component<LoaderCallBack>("Loader"), "isFirstUpdate"), false);
    LoaderScene::LoaderCallBack();  // finds no action
    test.frames(5);
    // A second run of the action would have added another object. The count of 1 also needs the
    // loading scene to be still the current one, since the object is unloaded with it.
    EXPECT_EQ(test.count("Loading Game Object"), 1);
}

TEST(LoaderSceneTest, ALoadingSceneWithoutAPendingActionShowsAFullBarAndStays) {
    SceneFlowTestEngine test;
    test.start("LoadingScene");
    // The condition never holds, so this simply runs three seconds of frames; the false it returns
    // is expected and not checked.
    test.runUntil([] { return false; }, 3);
    EXPECT_EQ(test.sceneName(), "LoadingScene");
    EXPECT_EQ(test.count("Loading Game Object"), 0);
    EXPECT_FALSE(LoaderScene::operation);
    EXPECT_FLOAT_EQ(test.component<UiImage>("Canvas/Track/Bar").fillAmount(), 1.0f);
    EXPECT_FALSE(test.settings().hasInt("scene")) << "only a background load writes it";
}

// Frames of 1/8 s, so that every half second falls exactly on a frame's start.
TEST(LoaderSceneTest, TheCaptionCyclesEveryHalfSecondOfRealTimeFromHalfASecondOn) {
    SceneFlowTestEngine test;
    test.start("LoadingScene");
    // A text the caption code never writes, so the samples before 0.5 s prove that it leaves the
    // scene's own text alone until then.
    test.component<UiLabel>("Canvas/Caption").setText("GIVEN BY THE SCENE");
    struct Sample {
        double at;  // seconds after the loading scene's first frame began
        const char* caption;
    };
    // The caption has four texts and repeats every 2 s. With k half seconds passed, (k - 1) % 4 is
    // the number of dots: 2.0 s gives 3 % 4 = 3 dots, 2.5 s gives 4 % 4 = 0, and 60.5 s gives 120
    // % 4 = 0, which shows that the cycle doesn't drift over a minute.
    const Sample samples[] = {
        {0, "GIVEN BY THE SCENE"}, {0.375, "GIVEN BY THE SCENE"},
        {0.5, "LOADING"},          {1.0, "LOADING."},
        {1.5, "LOADING.."},        {2.0, "LOADING..."},
        {2.375, "LOADING..."},     {2.5, "LOADING"},
        {3.0, "LOADING."},         {4.0, "LOADING..."},
        {4.5, "LOADING"},          {60.5, "LOADING"},
    };
    // The clock stands at the end of the last frame, so frames run until it has passed the
    // sample's time. For 0.5 the last one starts at 0.5 and leaves the clock at 0.625.
    for (const Sample& sample : samples) {
        while (test.clock() <= sample.at) test.frame(0.125f);
        EXPECT_EQ(test.text("Canvas/Caption"), sample.caption) << "at " << sample.at << " s";
    }
}

TEST(LoaderSceneTest, TheFirstBackgroundLoadStoresSceneOneAndSavesAtOnce) {
    // Declared before the engine, so it outlives the store that is open inside it.
    TempFolder data("scene-flow-store");
    SceneFlowTestEngine test(SceneFlowTestEngine::fileStore(data.path()));
    test.start("Blank");
    test.frame();
    LoaderScene::Load(Scene::SampleScene);
    test.frame();
    ASSERT_EQ(test.sceneName(), "LoadingScene");
    EXPECT_FALSE(test.settings().hasInt("scene")) << "not yet: the load has not started";
    // This is the loading scene's first frame. The frame-by-frame test above still finds no handle
    // after the same number of frames, so the value is written before the handle is set.
    test.frame();
    EXPECT_EQ(test.settings().getInt("scene"), 1);
    EXPECT_EQ(SceneFlowTestEngine::fileStore(data.path())->getInt("scene"), 1)
        << "saved to the file at the same moment";
}

// A scene that cannot be read on the loader's thread, or cannot be built from what was read,
// leaves the player on a message with the file named and a way back, not on the loading screen.
TEST(LoaderSceneTest, AFailedLoadShowsTheReasonAndAButtonBackToTheIntro) {
    struct Case {
        const char* name;
        const char* text;
        const char* reason;
    };
    // The first text fails while it is parsed, since 1e309 is above the largest double, about
    // 1.8e308. The second is valid JSON and fails only when the object is built, as no component
    // type has that name.
    const Case cases[] = {
        {"NumberBeyondADouble", R"({"objects": [{"name": "A", "position": [1e309, 0, 0]}]})",
         "SampleScene.json: cannot be read as JSON"},
        {"UnknownComponent", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "SampleScene.json: object 'A': unknown component type 'Nope'"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        SceneFlowTestEngine test;
        // Has to come before the load, which reads the file; the name itself is already in the
        // catalogue from the fixture scene.
        test.writeScene("SampleScene", each.text);
        test.start("Blank");
        test.frame();
        LoaderScene::Load(Scene::SampleScene);
        ASSERT_TRUE(test.runUntil([&] { return test.shown("Canvas/LoadError"); }, 3));
        EXPECT_EQ(test.sceneName(), "LoadingScene");
        const std::string reason = test.text("Canvas/LoadError/Reason");
        EXPECT_NE(reason.find("\"SampleScene\" could not be loaded."), std::string::npos) << reason;
        EXPECT_NE(reason.find(each.reason), std::string::npos) << reason;
        EXPECT_EQ(reason.find("/SampleScene.json"), std::string::npos) << "no folders: " << reason;
        ASSERT_FALSE(test.log().lines().empty());
        EXPECT_NE(test.log().lines().back().find(each.reason), std::string::npos)
            << test.log().lines().back();
        // Two seconds at 1/60 s, a full cycle of the caption, so a caption still running would
        // have written its text again.
        test.frames(120);
        EXPECT_EQ(test.text("Canvas/Caption"), "") << "the dots stop";

        // As the window's dispatch does: the widget's click operation.
        auto& back = test.component<UiWidget>("Canvas/LoadError/Back");
        back.type()->operation("click")->invoke(back);
        ASSERT_TRUE(test.runUntil([&] { return test.sceneName() == "Velkor"; }, 3));
        // The way back is a normal load too, so the loading scene is entered a second time, from
        // itself, before the intro.
        EXPECT_EQ(test.trail(),
                  (std::vector<std::string>{"Blank", "LoadingScene", "LoadingScene", "Velkor"}));
    }
}

}  // namespace
}  // namespace regolith
