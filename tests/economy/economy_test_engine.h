// A headless engine for the economy tests: the UI, scene-service, economy, contact and digging
// registrations, the UI and contact frame stages, stored settings given before the scene starts (in
// memory, or a real file when a test needs to see what was saved), and field access by registered
// name.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "digging/digging_registration.h"
#include "digging/disbaled_dig_bricks.h"
#include "economy/economy_registration.h"
#include "economy/money_button.h"
#include "economy/speed_button.h"
#include "economy/ui_script.h"
#include "platform/contact_system.h"
#include "platform/contact_volume.h"
#include "platform/engine.h"
#include "platform/load_context.h"
#include "platform/number_text.h"
#include "platform/registry.h"
#include "platform/scene_services_registration.h"
#include "platform/ui_registration.h"
#include "platform/ui_system.h"

namespace regolith {

inline const char* const kEconomyFixtures = REGOLITH_TEST_DIR "/economy/fixtures";
inline const char* const kGameScenes = REGOLITH_ASSET_DIR "/scenes";

class EconomyTestEngine {
  public:
    explicit EconomyTestEngine(
        std::unique_ptr<StoredSettings> settings = StoredSettings::inMemory(),
        const std::filesystem::path& scenes = kEconomyFixtures)
        : settings_(std::move(settings)) {
        registerUi(registry_);
        registerSceneServices(registry_);
        registerEconomy(registry_);
        // The game scene holds the quarry too, so the tests that load it need its types.
        registerContacts(registry_);
        registerDigging(registry_);
        resetStatics();
        log_.setEcho(false);
        EngineServices services;
        services.registry = &registry_;
        services.settings = settings_.get();
        services.log = &log_;
        services.sdk = &sdk_;
        services.catalog = SceneCatalog::fromFolder(scenes);
        engine_ = std::make_unique<Engine>(std::move(services));
        engine_->addStage(ui);
        engine_->addStage(contacts_);
    }
    ~EconomyTestEngine() {
        engine_.reset();
        resetStatics();
    }

    StoredSettings& settings() { return *settings_; }
    void start(std::string_view scene = "economy_panel") { engine_->start(scene); }
    // Stored float entries written before the scene starts, as an earlier run would have left them.
    void start(const std::vector<std::pair<std::string, float>>& stored,
               std::string_view scene = "economy_panel") {
        for (const auto& [key, value] : stored) settings_->setFloat(key, value);
        engine_->start(scene);
    }
    void frame(std::vector<Touch> touches = {}) {
        realTime_ += 1.0 / 60.0;
        engine_->runFrame(FrameInput{1.0f / 60.0f, realTime_, std::move(touches)});
    }

    Engine& engine() { return *engine_; }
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
    bool shown(std::string_view path) { return find(path).activeInHierarchy(); }

    // Registered fields, read and written as a dump and a scenario do.
    static Json fieldValue(const Component& component, std::string_view name) {
        return fieldInfo(component, name).write(component);
    }
    static float field(const Component& component, std::string_view name) {
        return fieldValue(component, name).get<float>();
    }
    void setField(Component& component, std::string_view name, const Json& value) {
        LoadContext context(engine_->scene(), "test");
        fieldInfo(component, name).read(component, value, context);
        context.resolveAll();
    }

    UiSystem ui;

  private:
    ContactSystem contacts_;

    static const FieldInfo& fieldInfo(const Component& component, std::string_view name) {
        const FieldInfo* info = component.type() ? component.type()->field(name) : nullptr;
        if (!info)
            throw std::out_of_range(component.typeName() + " has no field " + std::string(name));
        return *info;
    }
    void resetStatics() { registry_.resetStatics(); }

    Registry registry_;
    std::unique_ptr<StoredSettings> settings_;
    Log log_;
    PublisherSdk sdk_;
    double realTime_ = 0;
    std::unique_ptr<Engine> engine_;
};

// Subscribes to every economy event and notes, in order, what it heard and the panel's money
// and level at that moment ("price 500 | money 100 level 1").
class EventProbe {
  public:
    // The income button's own event is heard only when the button is given.
    explicit EventProbe(const UIScript& panel, MoneyButton* incomeButton = nullptr)
        : panel_(&panel), incomeButton_(incomeButton) {
        UIScript::OnRentCarButtonPressed.subscribe(this, &EventProbe::rented);
        MoneyButton::OnMoneyButtonPressedDecrementScore.subscribe(this, &EventProbe::incomePrice);
        MoneyButton::OnMoneyButtonPressedInCrementScore.subscribe(this, &EventProbe::newIncome);
        if (incomeButton) incomeButton->OnMoneyGetForPopUp.subscribe(this, &EventProbe::popUp);
        SpeedButton::OnSpeedButtonPressedDecrementScore.subscribe(this, &EventProbe::speedPrice);
        SpeedButton::OnSpeedButtonPressed.subscribe(this, &EventProbe::speeds);
    }
    ~EventProbe() {
        if (MoneyButton* button = incomeButton_.get())
            button->OnMoneyGetForPopUp.unsubscribe(this, &EventProbe::popUp);
        UIScript::OnRentCarButtonPressed.unsubscribe(this, &EventProbe::rented);
        MoneyButton::OnMoneyButtonPressedDecrementScore.unsubscribe(this, &EventProbe::incomePrice);
        MoneyButton::OnMoneyButtonPressedInCrementScore.unsubscribe(this, &EventProbe::newIncome);
        SpeedButton::OnSpeedButtonPressedDecrementScore.unsubscribe(this, &EventProbe::speedPrice);
        SpeedButton::OnSpeedButtonPressed.unsubscribe(this, &EventProbe::speeds);
    }
    EventProbe(const EventProbe&) = delete;
    EventProbe& operator=(const EventProbe&) = delete;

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
             numberText(SpeedButton::GeneralSpeed()) + " " +
             numberText(SpeedButton::CarryGeneralSpeed()));
    }

    const UIScript* panel_;
    Ref<MoneyButton> incomeButton_;
};

}  // namespace regolith
