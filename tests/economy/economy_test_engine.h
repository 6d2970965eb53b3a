// A headless engine for the economy tests: the UI, scene-service, scene-flow (for the game
// manager), economy, contact, digging and city registrations, the UI and contact frame stages,
// stored settings given before the scene starts (in memory, or a real file when a test needs to see
// what was saved), and field access by registered name.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/audio_registration.h"
#include "camera/camera_registration.h"
#include "carrying/carrying_registration.h"
#include "city/city_registration.h"
#include "digging/digging_registration.h"
#include "digging/disbaled_dig_bricks.h"
#include "economy/economy_registration.h"
#include "economy/money_button.h"
#include "economy/speed_button.h"
#include "economy/ui_script.h"
#include "feedback/feedback_registration.h"
#include "platform/contact_system.h"
#include "platform/contact_volume.h"
#include "platform/number_text.h"
#include "platform/scene_services_registration.h"
#include "platform/ui_registration.h"
#include "platform/ui_system.h"
#include "progress/player_progress.h"
#include "scenes/scenes_registration.h"
#include "support/headless_engine.h"

namespace regolith {

inline const char* const kEconomyFixtures = REGOLITH_TEST_DIR "/economy/fixtures";
inline const char* const kGameScenes = REGOLITH_ASSET_DIR "/scenes";

class EconomyTestEngine : public HeadlessEngine {
  public:
    explicit EconomyTestEngine(
        std::unique_ptr<StoredSettings> settings = StoredSettings::inMemory(),
        const std::filesystem::path& scenes = kEconomyFixtures)
        : HeadlessEngine(std::move(settings)) {
        registerUi(registry);
        registerSceneServices(registry);
        registerScenes(registry);
        registerEconomy(registry);
        // The game scene holds the quarry, the camera rig, the city and the trucks too, so the
        // tests that load it need their types.
        registerContacts(registry);
        registerDigging(registry);
        registerCamera(registry);
        registerAudio(registry);     // the real scenes hold a SoundCues
        registerFeedback(registry);  // and the buttons' and buildings' feedback
        registerCity(registry);
        registerCarrying(registry);
        registry.resetStatics();
        build(scenes, {&ui, &contacts_});
    }
    ~EconomyTestEngine() override {
        destroyEngine();
        registry.resetStatics();
    }

    void start(std::string_view scene = "economy_panel") { engine().start(scene); }
    // Stored float entries written before the scene starts, as an earlier run would have left them.
    void start(const std::vector<std::pair<std::string, float>>& stored,
               std::string_view scene = "economy_panel") {
        for (const auto& [key, value] : stored) settings().setFloat(key, value);
        engine().start(scene);
    }
    void frame(const std::vector<Touch>& touches = {}) { step(1, touches); }

    // The truck speeds of the running scene's progress.
    BoughtSpeeds speeds() { return PlayerProgress::of(engine().scene()).speeds; }

    static float field(const Component& component, std::string_view name) {
        return fieldValue(component, name).get<float>();
    }

    UiSystem ui;

  private:
    ContactSystem contacts_;
};

// Subscribes to every economy event and notes, in order, what it heard and the panel's money
// and level at that moment ("price 500 | money 100 level 1").
class EconomyEventRecorder {
  public:
    // The income button's own event is heard only when the button is given.
    explicit EconomyEventRecorder(const UIScript& panel, MoneyButton* incomeButton = nullptr)
        : panel_(&panel), incomeButton_(incomeButton) {
        UIScript::OnRentCarButtonPressed.subscribe(this, &EconomyEventRecorder::rented);
        MoneyButton::OnMoneyButtonPressedDecrementScore.subscribe(
            this, &EconomyEventRecorder::incomePrice);
        MoneyButton::OnMoneyButtonPressedInCrementScore.subscribe(this,
                                                                  &EconomyEventRecorder::newIncome);
        if (incomeButton)
            incomeButton->OnMoneyGetForPopUp.subscribe(this, &EconomyEventRecorder::popUp);
        SpeedButton::OnSpeedButtonPressedDecrementScore.subscribe(
            this, &EconomyEventRecorder::speedPrice);
        SpeedButton::OnSpeedButtonPressed.subscribe(this, &EconomyEventRecorder::speeds);
    }
    ~EconomyEventRecorder() {
        if (MoneyButton* button = incomeButton_.get())
            button->OnMoneyGetForPopUp.unsubscribe(this, &EconomyEventRecorder::popUp);
        UIScript::OnRentCarButtonPressed.unsubscribe(this, &EconomyEventRecorder::rented);
        MoneyButton::OnMoneyButtonPressedDecrementScore.unsubscribe(
            this, &EconomyEventRecorder::incomePrice);
        MoneyButton::OnMoneyButtonPressedInCrementScore.unsubscribe(
            this, &EconomyEventRecorder::newIncome);
        SpeedButton::OnSpeedButtonPressedDecrementScore.unsubscribe(
            this, &EconomyEventRecorder::speedPrice);
        SpeedButton::OnSpeedButtonPressed.unsubscribe(this, &EconomyEventRecorder::speeds);
    }
    EconomyEventRecorder(const EconomyEventRecorder&) = delete;
    EconomyEventRecorder& operator=(const EconomyEventRecorder&) = delete;

    std::vector<std::string> heard;

  private:
    void note(std::string what) {
        heard.push_back(what + " | money " + numberText(panel_->Score()) + " level " +
                        numberText(panel_->LeveleScore()));
    }
    void rented() {
        note("rented at price " + numberText(EconomyTestEngine::field(*panel_, "rentCarScore")));
    }
    void incomePrice(float price) { note("income price " + numberText(price)); }
    void newIncome(float income) { note("new income " + numberText(income)); }
    void popUp(float income) { note("popup " + numberText(income)); }
    void speedPrice(float price) { note("speed price " + numberText(price)); }
    void speeds(float digging, float carrying) {
        note("speeds " + numberText(digging) + " " + numberText(carrying) + " read " +
             numberText(shownSpeeds().dig) + " " + numberText(shownSpeeds().carry));
    }
    BoughtSpeeds shownSpeeds() const {
        return PlayerProgress::findIn(panel_->object().scene())->speeds;
    }

    const UIScript* panel_;
    Ref<MoneyButton> incomeButton_;
};

}  // namespace regolith
