// A headless engine for the UI tests: the UI registration plus a probe component whose bindable
// operations record their calls, scenes from tests/platform/fixtures, and a UiSystem stage.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/ui_registration.h"
#include "platform/ui_system.h"

namespace regolith {

class UiProbe : public Component {
  public:
    std::vector<std::string> calls;

    void pressed() { calls.push_back("Pressed"); }
    void released() { calls.push_back("Released"); }
    void clicked() { calls.push_back("Clicked"); }
    void explode() {
        calls.push_back("Explode");
        throw std::runtime_error("probe exploded");
    }
};

class UiTestEngine {
  public:
    UiTestEngine() {
        registerUi(registry_);
        registry_.component<UiProbe>("UiProbe")
            .operation("Pressed", &UiProbe::pressed)
            .operation("Released", &UiProbe::released)
            .operation("Clicked", &UiProbe::clicked)
            .operation("Explode", &UiProbe::explode);
        log_.setEcho(false);
        EngineServices services;
        services.registry = &registry_;
        services.settings = settings_.get();
        services.log = &log_;
        services.sdk = &sdk_;
        services.catalog = SceneCatalog::fromFolder(REGOLITH_TEST_DIR "/platform/fixtures");
        engine_ = std::make_unique<Engine>(std::move(services));
        engine_->addStage(ui);
    }

    void start(std::string_view scene) { engine_->start(scene); }
    void frame(std::vector<Touch> touches = {}) {
        realTime_ += 1.0 / 60.0;
        engine_->runFrame(FrameInput{1.0f / 60.0f, realTime_, std::move(touches)});
    }

    Engine& engine() { return *engine_; }
    const Registry& registry() const { return registry_; }
    const Log& log() const { return log_; }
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

    UiSystem ui;

  private:
    Registry registry_;
    std::unique_ptr<StoredSettings> settings_ = StoredSettings::inMemory();
    Log log_;
    PublisherSdk sdk_;
    double realTime_ = 0;
    std::unique_ptr<Engine> engine_;
};

}  // namespace regolith
