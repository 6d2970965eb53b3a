// A headless engine for the carrying tests, on the shared test engine (60 frames a second on a
// virtual clock, scenes written into a temporary folder): the contact, UI, scene-service, economy,
// digging, city and carrying registrations, the UI and contact stages, static state cleared before
// and after.
#pragma once

#include <string>
#include <vector>

#include "audio/audio_registration.h"
#include "carrying/carrying_registration.h"
#include "city/city_registration.h"
#include "digging/digging_registration.h"
#include "economy/economy_registration.h"
#include "feedback/feedback_registration.h"
#include "platform/contact_system.h"
#include "platform/contact_volume.h"
#include "platform/engine_fixture.h"
#include "platform/scene_services_registration.h"
#include "platform/ui_registration.h"
#include "platform/ui_system.h"

namespace regolith {

// A base of its own, so that the stages outlive the engine whose volumes and widgets they hold.
struct CarryingStages {
    UiSystem ui;
    ContactSystem contacts;
};

class CarryingTestEngine : private CarryingStages, public TestEngine {
  public:
    CarryingTestEngine() {
        registerContacts(registry);
        registerUi(registry);
        registerSceneServices(registry);
        registerEconomy(registry);
        registerDigging(registry);
        registerCity(registry);
        registerCarrying(registry);
        registerAudio(registry);     // the real scenes hold a SoundCues
        registerFeedback(registry);  // and the buttons' and buildings' feedback
        registry.resetStatics();
        stages.push_back(&ui);
        stages.push_back(&contacts);
    }
    ~CarryingTestEngine() override { registry.resetStatics(); }

    void frame(const std::vector<Touch>& touches = {}) { step(1, touches); }
    double realTime() const { return engine().time().realTime; }

    Json field(std::string_view path, std::string_view type, std::string_view name) {
        for (const auto& component : find(path).components())
            if (component->type() && component->type()->name == type)
                return fieldValue(*component, name);
        throw std::out_of_range("'" + std::string(path) + "' has no " + std::string(type));
    }
};

}  // namespace regolith
