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

#include "platform/engine.h"
#include "platform/engine_fixture.h"
#include "platform/registry.h"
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

class SceneFlowTestEngine {
  public:
    explicit SceneFlowTestEngine(
        std::unique_ptr<StoredSettings> settings = StoredSettings::inMemory())
        : scenes_("scene-flow"), settings_(std::move(settings)) {
        for (const char* name : {"Velkor", "LoadingScene"})
            scenes_.write(
                std::string(name) + ".json",
                readText(std::filesystem::path(kGameSceneFolder) / (name + std::string(".json"))));
        for (const auto& entry : std::filesystem::directory_iterator(kSceneFlowFixtures))
            scenes_.write(entry.path().filename().string(), readText(entry.path()));
        registerUi(registry_);
        registerSceneServices(registry_);
        registerScenes(registry_);
        registry_.resetStatics();
        log_.setEcho(false);
        EngineServices services;
        services.registry = &registry_;
        services.settings = settings_.get();
        services.log = &log_;
        services.sdk = &sdk_;
        services.catalog = SceneCatalog::fromFolder(scenes_.path());
        engine_ = std::make_unique<Engine>(std::move(services));
        engine_->addStage(ui);
        engine_->addStage(trail_);
    }
    ~SceneFlowTestEngine() {
        engine_.reset();
        registry_.resetStatics();
    }

    // A store backed by settings.db in `folder`, as the game keeps it.
    static std::unique_ptr<StoredSettings> fileStore(const std::filesystem::path& folder) {
        return StoredSettings::open(folder, [](const std::string& warning) {
            throw std::runtime_error("store: " + warning);
        });
    }

    void start(std::string_view scene) { engine_->start(scene); }
    // One frame of `dt` seconds; frame k starts at the sum of the frames before it.
    void frame(float dt = 1.0f / 60.0f, std::vector<Touch> touches = {}) {
        engine_->runFrame(FrameInput{dt, clock_, std::move(touches)});
        clock_ += dt;
    }
    void frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) frame(dt);
    }
    // Runs frames until `done` holds after one; false when `seconds` pass first.
    bool runUntil(const std::function<bool()>& done, double seconds, float dt = 1.0f / 60.0f) {
        for (double end = clock_ + seconds; clock_ < end;) {
            frame(dt);
            if (done()) return true;
        }
        return false;
    }
    // Start time of the next frame.
    double clock() const { return clock_; }

    Engine& engine() { return *engine_; }
    StoredSettings& settings() { return *settings_; }
    const Log& log() const { return log_; }
    std::string sceneName() { return engine_->scene().name(); }
    // The scenes entered so far, the start scene first.
    const std::vector<std::string>& trail() const { return trail_.names; }

    SceneObject& find(std::string_view path) {
        SceneObject* found = engine_->scene().find(path);
        if (!found) throw std::out_of_range("no object '" + std::string(path) + "'");
        return *found;
    }
    bool has(std::string_view path) { return engine_->scene().find(path) != nullptr; }
    template <class T>
    T& component(std::string_view path) {
        T* found = find(path).getComponent<T>();
        if (!found) throw std::out_of_range("'" + std::string(path) + "' lacks the component");
        return *found;
    }
    bool shown(std::string_view path) { return find(path).activeInHierarchy(); }
    // A registered field as a dump shows it.
    static Json field(const Component& component, std::string_view name) {
        const FieldInfo* info = component.type() ? component.type()->field(name) : nullptr;
        if (!info)
            throw std::out_of_range(component.typeName() + " has no field " + std::string(name));
        return info->write(component);
    }
    std::string text(std::string_view path) { return component<UiLabel>(path).text(); }
    int count(std::string_view name) {
        int found = 0;
        for (const auto& object : engine_->scene().objects()) found += object->name() == name;
        return found;
    }

    UiSystem ui;

  private:
    struct SceneTrail : FrameStage {
        std::vector<std::string> names;
        void sceneChanged(Engine& engine) override { names.push_back(engine.scene().name()); }
    };

    TempFolder scenes_;
    Registry registry_;
    std::unique_ptr<StoredSettings> settings_;
    Log log_;
    PublisherSdk sdk_;
    SceneTrail trail_;
    double clock_ = 0;
    std::unique_ptr<Engine> engine_;
};

}  // namespace regolith
