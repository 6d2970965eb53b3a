// A headless engine for the digging tests, on the shared test engine (60 frames a second on a
// virtual clock, scenes written into a temporary folder, registered fields read and set as dumps
// and scenarios do): the contact, UI, scene-service, economy and digging registrations, the UI and
// contact stages, static events cleared before and after, fixtures from tests/digging/fixtures.
#pragma once

#include <string>
#include <vector>

#include "audio/audio_registration.h"
#include "camera/camera_registration.h"
#include "digging/digging_registration.h"
#include "economy/economy_registration.h"
#include "feedback/feedback_registration.h"
#include "platform/contact_system.h"
#include "platform/contact_volume.h"
#include "platform/engine_fixture.h"
#include "platform/scene_services_registration.h"
#include "platform/ui_registration.h"
#include "platform/ui_system.h"
#include "scenes/scenes_registration.h"

namespace regolith {

inline const char* const kDiggingFixtures = REGOLITH_TEST_DIR "/digging/fixtures";

// A base of its own, so that the stages outlive the engine whose volumes and widgets they hold.
struct DiggingStages {
    UiSystem ui;
    ContactSystem contacts;
};

class DiggingTestEngine : private DiggingStages, public TestEngine {
  public:
    DiggingTestEngine() {
        registerContacts(registry);
        registerUi(registry);
        registerSceneServices(registry);
        registerScenes(registry);  // the game scene's manager
        registerEconomy(registry);
        registerDigging(registry);
        registerCamera(registry);    // the game scene's camera rig
        registerAudio(registry);     // the real scenes hold a SoundCues
        registerFeedback(registry);  // and the buttons' and buildings' feedback
        registry.resetStatics();
        stages.push_back(&ui);
        stages.push_back(&contacts);
    }
    ~DiggingTestEngine() override { registry.resetStatics(); }

    void loadDiggingFixture(const std::string& name) {
        writeScene(name, readText(std::string(kDiggingFixtures) + "/" + name + ".json"));
        load(name);
    }
    void frame(const std::vector<Touch>& touches = {}) { step(1, touches); }
    void seconds(int count) { step(count * 60); }
    double realTime() const { return engine().time().realTime; }

    // A registered field as a dump shows it.
    Json field(std::string_view path, std::string_view type, std::string_view name) {
        for (const auto& component : find(path).components())
            if (component->type() && component->type()->name == type)
                return fieldValue(*component, name);
        throw std::out_of_range("'" + std::string(path) + "' has no " + std::string(type));
    }
};

}  // namespace regolith
