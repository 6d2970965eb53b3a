// The test engine with the UI registration, a UiSystem stage, and a probe component whose
// bindable operations record their calls. Scenes come from tests/platform/fixtures.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine_fixture.h"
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

// A base of its own so that the stage outlives the engine that points at it.
struct UiStageHolder {
    UiSystem ui;
};

class UiTestEngine : public UiStageHolder, public TestEngine {
  public:
    UiTestEngine() {
        registerUi(registry);
        registry.component<UiProbe>("UiProbe")
            .operation("Pressed", &UiProbe::pressed)
            .operation("Released", &UiProbe::released)
            .operation("Clicked", &UiProbe::clicked)
            .operation("Explode", &UiProbe::explode);
        stages.push_back(&ui);
    }

    void startEmpty() { loadJson("Empty", R"({"objects": []})"); }
    void frame(const std::vector<Touch>& touches = {}) { step(1, touches); }
};

}  // namespace regolith
