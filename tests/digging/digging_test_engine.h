// A headless engine for the digging tests: the contact, scene-service, economy and digging
// registrations, a contact stage, stored settings given before the scene starts, scenes from
// tests/digging/fixtures or from a folder a test writes, and a virtual clock of 100 frames a
// second unless a test asks for another rate (a turn of rotateSpeed 10 then covers a tenth of the
// angle per frame).
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "digging/digging_registration.h"
#include "economy/economy_registration.h"
#include "platform/contact_system.h"
#include "platform/contact_volume.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scene_services_registration.h"

namespace regolith {

inline const char* const kDiggingFixtures = REGOLITH_TEST_DIR "/digging/fixtures";

class DiggingTestEngine {
  public:
    static constexpr int kFramesPerSecond = 100;
    static constexpr float kStep = 1.0f / kFramesPerSecond;

    explicit DiggingTestEngine(const std::filesystem::path& scenes = kDiggingFixtures,
                               int framesPerSecond = kFramesPerSecond)
        : framesPerSecond_(framesPerSecond) {
        registerContacts(registry_);
        registerSceneServices(registry_);
        registerEconomy(registry_);
        registerDigging(registry_);
        registry_.resetStatics();
        log_.setEcho(false);
        EngineServices services;
        services.registry = &registry_;
        services.settings = settings_.get();
        services.log = &log_;
        services.sdk = &sdk_;
        services.catalog = SceneCatalog::fromFolder(scenes);
        engine_ = std::make_unique<Engine>(std::move(services));
        engine_->addStage(contacts);
    }
    ~DiggingTestEngine() {
        engine_.reset();
        registry_.resetStatics();
    }

    StoredSettings& settings() { return *settings_; }
    void start(std::string_view scene) { engine_->start(scene); }
    // The clock counts frames, so that 0.1 s + 0.3 s of waiting falls due exactly at 0.4 s.
    void frame(std::vector<Touch> touches = {}) {
        ++frameCount_;
        realTime_ = static_cast<double>(frameCount_) / framesPerSecond_;
        engine_->runFrame(
            FrameInput{1.0f / static_cast<float>(framesPerSecond_), realTime_, std::move(touches)});
    }
    void seconds(int count) { frames(count * framesPerSecond_); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    double realTime() const { return realTime_; }

    Engine& engine() { return *engine_; }
    const Log& log() const { return log_; }
    const Registry& registry() const { return registry_; }
    SceneObject& find(std::string_view path) {
        SceneObject* found = engine_->scene().find(path);
        if (!found) throw std::out_of_range("no object '" + std::string(path) + "'");
        return *found;
    }
    template <class T>
    T& component(std::string_view path) {
        T* found = find(path).getComponent<T>();
        if (!found) throw std::out_of_range("'" + std::string(path) + "' lacks the component");
        return *found;
    }
    // A registered field as a dump shows it.
    Json field(std::string_view path, std::string_view type, std::string_view name) {
        for (const auto& component : find(path).components())
            if (component->type() && component->type()->name == type)
                return component->type()->field(name)->write(*component);
        throw std::out_of_range("'" + std::string(path) + "' has no " + std::string(type));
    }

    // Sets a registered field as a scene file or a scenario does.
    void setField(Component& component, std::string_view name, const Json& value) {
        LoadContext context(engine_->scene(), "test");
        component.type()->field(name)->read(component, value, context);
        context.resolveAll();
    }

    ContactSystem contacts;

  private:
    Registry registry_;
    std::unique_ptr<StoredSettings> settings_ = StoredSettings::inMemory();
    Log log_;
    PublisherSdk sdk_;
    int framesPerSecond_;
    long frameCount_ = 0;
    double realTime_ = 0;
    std::unique_ptr<Engine> engine_;
};

// A scene written to a fresh folder of its own, so a test can load what it built.
class SceneFolder {
  public:
    explicit SceneFolder(const std::string& label) {
        path_ = std::filesystem::temp_directory_path() /
                ("regolith-digging-" + label + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~SceneFolder() { std::filesystem::remove_all(path_); }
    SceneFolder(const SceneFolder&) = delete;
    SceneFolder& operator=(const SceneFolder&) = delete;

    void write(const std::string& scene, const Json& document) const {
        std::ofstream(path_ / (scene + ".json")) << document.dump(1);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace regolith
