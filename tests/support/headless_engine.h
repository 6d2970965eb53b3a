// The engine wiring that tests and benchmarks share: a registry, a silent log, the publisher SDK
// and the stored settings (in memory unless given), an Engine built over a scene folder with the
// given frame stages, and frames run on a virtual clock where each frame starts as the one before
// ends (at a fixed dt, frame k starts at (k-1)·dt, as in headless runs). No test framework inside,
// so that a benchmark can use it too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/field_codec.h"
#include "platform/load_context.h"
#include "platform/registry.h"

namespace regolith {

class HeadlessEngine {
  public:
    static constexpr double frameSeconds = 1.0 / 60.0;

    explicit HeadlessEngine(std::unique_ptr<StoredSettings> settings = StoredSettings::inMemory())
        : settings_(std::move(settings)) {
        log_.setEcho(false);
    }
    virtual ~HeadlessEngine() = default;
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    Registry registry;
    int backgroundLoadFrames = 30;  // for engines built from now on
    std::uint64_t seed = 1;         // for engines built from now on

    // Replaces the engine with a fresh one over the scene files in `scenes`, the stages added in
    // order, and the clock back at 0. The stages must outlive the engine: a class holding them as
    // members calls destroyEngine() in its destructor.
    Engine& build(const std::filesystem::path& scenes,
                  const std::vector<FrameStage*>& stages = {}) {
        engine_.reset();
        EngineServices services;
        services.registry = &registry;
        services.settings = settings_.get();
        services.log = &log_;
        services.sdk = &sdk_;
        services.catalog = SceneCatalog::fromFolder(scenes);
        services.backgroundLoadFrames = backgroundLoadFrames;
        services.seed = seed;
        engine_ = std::make_unique<Engine>(std::move(services));
        for (FrameStage* stage : stages) engine_->addStage(*stage);
        clock_ = 0;
        return *engine_;
    }
    void destroyEngine() { engine_.reset(); }

    // `frames` frames of `dt` seconds each, all with the same touches.
    void step(int frames = 1, const std::vector<Touch>& touches = {}, double dt = frameSeconds) {
        for (int i = 0; i < frames; ++i) {
            engine().runFrame(FrameInput{static_cast<float>(dt), clock_, touches});
            clock_ += dt;
        }
    }
    // Start time of the next frame.
    double clock() const { return clock_; }

    Engine& engine() const {
        if (!engine_) throw std::logic_error("no engine yet: build one (or load a scene) first");
        return *engine_;
    }
    Scene& scene() const { return engine().scene(); }
    SceneObject& find(std::string_view path) const {
        SceneObject* found = scene().find(path);
        if (!found) throw std::out_of_range("no object '" + std::string(path) + "'");
        return *found;
    }
    template <class T>
    T& component(std::string_view path) const {
        T* found = find(path).getComponent<T>();
        if (!found) throw std::out_of_range("'" + std::string(path) + "' lacks the component");
        return *found;
    }
    bool shown(std::string_view path) const { return find(path).activeInHierarchy(); }

    // Registered fields, read and written as a dump and a scenario do.
    static Json fieldValue(const Component& component, std::string_view name) {
        return fieldInfo(component, name).write(component);
    }
    void setField(Component& component, std::string_view name, const Json& value) const {
        LoadContext context(scene(), "test");
        fieldInfo(component, name).read(component, value, context);
        context.resolveAll();
    }

    Log& log() { return log_; }
    const Log& log() const { return log_; }
    StoredSettings& settings() { return *settings_; }
    PublisherSdk& sdk() { return sdk_; }

  private:
    static const FieldInfo& fieldInfo(const Component& component, std::string_view name) {
        const FieldInfo* info = component.type() ? component.type()->field(name) : nullptr;
        if (!info)
            throw std::out_of_range(component.typeName() + " has no field " + std::string(name));
        return *info;
    }

    std::unique_ptr<StoredSettings> settings_;
    Log log_;
    PublisherSdk sdk_;
    double clock_ = 0;
    std::unique_ptr<Engine> engine_;
};

}  // namespace regolith
