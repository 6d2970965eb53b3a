// A headless engine for the scene-flow tests: the UI, scene-service and scene-flow registrations,
// a UI frame stage, the game's own "Velkor" and "LoadingScene" beside the fixture scenes of
// tests/scenes/fixtures (among them the stand-in "SampleScene"), stored settings in memory or in
// a real file, and the names of the scenes entered, in order.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/audio_registration.h"
#include "feedback/feedback_registration.h"
#include "platform/engine_fixture.h"
#include "platform/scene_services_registration.h"
#include "platform/ui_label.h"
#include "platform/ui_registration.h"
#include "platform/ui_system.h"
#include "scenes/scenes_registration.h"

namespace regolith {

inline const char* const kSceneFlowFixtures = REGOLITH_TEST_DIR "/scenes/fixtures";
inline const char* const kGameSceneFolder = REGOLITH_ASSET_DIR "/scenes";

// Counts the raises of a static event it is subscribed to.
struct RaiseCounter {
    int count = 0;
    void heard() { ++count; }
};

class SceneFlowTestEngine : public HeadlessEngine {
  public:
    explicit SceneFlowTestEngine(
        std::unique_ptr<StoredSettings> settings = StoredSettings::inMemory())
        : HeadlessEngine(std::move(settings)), scenes_("scene-flow") {
        for (const char* name : {"Velkor", "LoadingScene"})
            scenes_.write(
                std::string(name) + ".json",
                readText(std::filesystem::path(kGameSceneFolder) / (name + std::string(".json"))));
        for (const auto& entry : std::filesystem::directory_iterator(kSceneFlowFixtures))
            scenes_.write(entry.path().filename().string(), readText(entry.path()));
        registerUi(registry);
        registerSceneServices(registry);
        registerScenes(registry);
        registerAudio(registry);     // the real scenes hold a SoundCues
        registerFeedback(registry);  // and the buttons' and buildings' feedback
        registry.resetStatics();
        build(scenes_.path(), {&ui, &trail_});
    }
    ~SceneFlowTestEngine() override {
        destroyEngine();
        registry.resetStatics();
    }

    // A store backed by settings.db in `folder`, as the game keeps it.
    static std::unique_ptr<StoredSettings> fileStore(const std::filesystem::path& folder) {
        return StoredSettings::open(folder, [](const std::string& warning) {
            throw std::runtime_error("store: " + warning);
        });
    }

    void start(std::string_view scene) { engine().start(scene); }
    // One frame of `dt` seconds; frame k starts at the sum of the frames before it.
    void frame(float dt = 1.0f / 60.0f, const std::vector<Touch>& touches = {}) {
        step(1, touches, dt);
    }
    void frames(int count, float dt = 1.0f / 60.0f) { step(count, {}, dt); }
    // Runs frames until `done` holds after one; false when `seconds` pass first.
    bool runUntil(const std::function<bool()>& done, double seconds, float dt = 1.0f / 60.0f) {
        for (double end = clock() + seconds; clock() < end;) {
            frame(dt);
            if (done()) return true;
        }
        return false;
    }

    std::string sceneName() { return scene().name(); }
    // The scenes entered so far, the start scene first.
    const std::vector<std::string>& trail() const { return trail_.names; }

    bool has(std::string_view path) { return scene().find(path) != nullptr; }
    // Replaces a scene file of the folder (the catalogue of names stays as built).
    void writeScene(const std::string& name, std::string_view text) {
        scenes_.write(name + ".json", text);
    }
    // A registered field as a dump shows it.
    static Json field(const Component& component, std::string_view name) {
        return fieldValue(component, name);
    }
    std::string text(std::string_view path) { return component<UiLabel>(path).text(); }
    int count(std::string_view name) {
        int found = 0;
        for (const auto& object : scene().objects()) found += object->name() == name;
        return found;
    }

    UiSystem ui;

  private:
    struct SceneTrail : FrameStage {
        std::vector<std::string> names;
        void sceneChanged(Engine& engine) override { names.push_back(engine.scene().name()); }
    };

    TempFolder scenes_;
    SceneTrail trail_;
};

}  // namespace regolith
