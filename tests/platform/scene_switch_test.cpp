// Scene switching: a requested switch happens at the end of the frame; a background load reports
// progress while the old scene runs on, and completes on the same frame on every run.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace regolith {
namespace {

// Asks for its scene during its onUpdate of the given frame.
class SceneSwitcher : public Component {
  public:
    void onUpdate() override {
        if (engine().time().frame == static_cast<std::uint64_t>(frame)) engine().loadScene(scene);
    }

    std::string scene;
    int frame = 0;
};

using Calls = std::vector<std::string>;

TEST_F(EngineTest, LoadSceneTakesEffectAtTheEndOfTheFrame) {
    registry.component<SceneSwitcher>("SceneSwitcher")
        .field("scene", &SceneSwitcher::scene)
        .field("frame", &SceneSwitcher::frame);
    copyFixture("core_switch_to");
    loadFixture("core_switch_from");
    Ref<SceneObject> old = &find("Old");
    step();
    calls.clear();
    step();
    EXPECT_EQ(calls.calls,
              (Calls{"Old.onUpdate", "After.onUpdate", "Old.onLateUpdate", "After.onLateUpdate",
                     "Old.onDisable", "After.onDisable", "New.onCreate", "New.onEnable"}));
    EXPECT_EQ(scene().name(), "core_switch_to");
    EXPECT_TRUE(old.empty());

    calls.clear();
    step();
    EXPECT_EQ(calls.calls, (Calls{"New.onStart", "New.onUpdate", "New.onLateUpdate"}));
}

TEST_F(EngineTest, LoadSceneAsyncRisesToNineTenthsThenSwitches) {
    backgroundLoadFrames = 10;
    copyFixture("core_switch_to");
    loadJson("Here", R"({"objects": [{"name": "Old", "components": [{"type": "Probe"}]}]})");
    auto load = engine().loadSceneAsync("core_switch_to");
    EXPECT_EQ(load->progress(), 0.0f);
    std::vector<float> progress;
    int frames = 0;
    while (!load->isDone() && frames < 100) {
        step();
        ++frames;
        if (load->isDone()) break;
        progress.push_back(load->progress());
        EXPECT_EQ(scene().name(), "Here");
    }
    EXPECT_EQ(frames, backgroundLoadFrames);
    EXPECT_EQ(calls.of("Old.onUpdate").size(), 10u) << "the old scene runs on while loading";
    ASSERT_FALSE(progress.empty());
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_GT(progress.front(), 0.0f);
    EXPECT_LE(progress.back(), 0.9f);
    EXPECT_GE(progress.back(), 0.8f);
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(scene().name(), "core_switch_to");
}

TEST_F(EngineTest, BackgroundLoadCompletesOnTheSameFrameOnEveryRun) {
    // Big enough that reading it outlasts two fast frames: the engine must wait for the reader.
    std::string big = R"({"objects": [)";
    for (int i = 0; i < 20000; ++i)
        big += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) +
               R"(", "position": [1, 2, 3]})";
    big += "]}";
    writeScene("Big", big);
    backgroundLoadFrames = 2;
    for (int run = 0; run < 3; ++run) {
        loadJson("Here", R"({"objects": []})");
        auto load = engine().loadSceneAsync("Big");
        step();
        EXPECT_FALSE(load->isDone());
        EXPECT_EQ(scene().name(), "Here");
        step();
        EXPECT_TRUE(load->isDone());
        EXPECT_EQ(scene().name(), "Big");
        EXPECT_EQ(scene().objects().size(), 20000u);
    }
}

}  // namespace
}  // namespace regolith
