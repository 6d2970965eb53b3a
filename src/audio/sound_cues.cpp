/*
 * Brings sounds to the sound board in two ways. Where the game raises an event, a handler plays
 * the matching cue, with brick sounds thinned out by playSpaced; where it does not, for the label
 * and the contract, each late update compares the present state with what was remembered.
 * Subscriptions made in onEnable and onStart are undone in onDisable. Each cue and loop is passed
 * on with the stored settings.
 */
#include "audio/sound_cues.h"

#include "carrying/polling_brick.h"
#include "city/enabling_bricks.h"
#include "digging/disbaled_dig_bricks.h"
#include "digging/truck_dig_particles.h"
#include "economy/garage.h"
#include "economy/money_button.h"
#include "economy/speed_button.h"
#include "economy/ui_script.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/sound_board.h"
#include "platform/ui_label.h"
#include "scenes/loader_scene.h"

namespace regolith {

namespace {
constexpr const char* kEngineHum = "engine_hum";
}  // namespace

// Each subscription here needs its twin in onDisable: these events belong to classes, not to a
// scene's objects, and would otherwise still hold a component that is gone.
void SoundCues::onEnable() {
    DisbaledDigBricks::OnBrickDisabled.subscribe(this,
                                                 &SoundCues::DisbaledDigBricks_OnBrickDisabled);
    PollingBrick::OnBrickLanded.subscribe(this, &SoundCues::PollingBrick_OnBrickLanded);
    MoneyButton::OnMoneyButtonPressedDecrementScore.subscribe(
        this, &SoundCues::MoneyButton_OnMoneyButtonPressedDecrementScore);
    SpeedButton::OnSpeedButtonPressedDecrementScore.subscribe(
        this, &SoundCues::SpeedButton_OnSpeedButtonPressedDecrementScore);
    UIScript::OnRentCarButtonPressed.subscribe(this, &SoundCues::UIScript_OnRentCarButtonPressed);
    Garage::OnVehicleArrives.subscribe(this, &SoundCues::Garage_OnVehicleArrives);
    TruckDigParticles::OnPlayerTouched.subscribe(this,
                                                 &SoundCues::TruckDigParticles_OnPlayerTouched);
    const StoredSettings& settings = engine().settings();
    if (music) SoundBoard::loop(settings, SoundBoard::kMusicCue, true);
    if (engineHum) SoundBoard::loop(settings, kEngineHum, true);
}

// Buildings are in the scene from the start, each with its own event: heard from the first frame.
void SoundCues::onStart() {
    // Only buildings present now are heard. Each one subscribed to is kept in buildings_, so that
    // onDisable can find it again without another search of the scene.
    for (const auto& object : engine().scene().objects()) {
        EnablingBricks* building = object->getComponent<EnablingBricks>();
        if (!building) continue;
        building->OnEnablingFinished.subscribe(this, &SoundCues::EnablingBricks_OnEnablingFinished);
        buildings_.emplace_back(building);
    }
}

void SoundCues::onDisable() {
    DisbaledDigBricks::OnBrickDisabled.unsubscribe(this,
                                                   &SoundCues::DisbaledDigBricks_OnBrickDisabled);
    PollingBrick::OnBrickLanded.unsubscribe(this, &SoundCues::PollingBrick_OnBrickLanded);
    MoneyButton::OnMoneyButtonPressedDecrementScore.unsubscribe(
        this, &SoundCues::MoneyButton_OnMoneyButtonPressedDecrementScore);
    SpeedButton::OnSpeedButtonPressedDecrementScore.unsubscribe(
        this, &SoundCues::SpeedButton_OnSpeedButtonPressedDecrementScore);
    UIScript::OnRentCarButtonPressed.unsubscribe(this, &SoundCues::UIScript_OnRentCarButtonPressed);
    Garage::OnVehicleArrives.unsubscribe(this, &SoundCues::Garage_OnVehicleArrives);
    TruckDigParticles::OnPlayerTouched.unsubscribe(this,
                                                   &SoundCues::TruckDigParticles_OnPlayerTouched);
    // A building may be gone before this component, so each reference is checked before
    // unsubscribing.
    for (const Ref<EnablingBricks>& building : buildings_)
        if (EnablingBricks* alive = building.get())
            alive->OnEnablingFinished.unsubscribe(this,
                                                  &SoundCues::EnablingBricks_OnEnablingFinished);
    buildings_.clear();
    // The music goes on into the next scene, whose cues want it too; the hum is this scene's.
    if (engineHum) SoundBoard::loop(engine().settings(), kEngineHum, false);
}

void SoundCues::onLateUpdate() {
    watchTypewriter();
    watchContract();
}

void SoundCues::play(const char* cue) {
    SoundBoard::play(engine().settings(), cue);
}

void SoundCues::DisbaledDigBricks_OnBrickDisabled() {
    playSpaced("brick_dug", lastBrick_, brickSpacing);
}

void SoundCues::PollingBrick_OnBrickLanded() {
    playSpaced("brick_lands", lastLanding_, landingSpacing);
}

// A cue that comes too soon is dropped, not delayed, and leaves `last` alone; otherwise a steady
// stream of bricks would keep pushing the limit ahead and fall silent. With a spacing of 0.09 and
// a cue at 10.00 s, one at 10.05 is dropped and one at 10.10 plays. Each caller passes its own
// `last`, so digging and landing do not hold each other back.
void SoundCues::playSpaced(const char* cue, double& last, float spacing) {
    const double now = engine().time().realTime;
    if (now - last < spacing) return;
    last = now;
    play(cue);
}

void SoundCues::MoneyButton_OnMoneyButtonPressedDecrementScore(float) {
    play("purchase");
}

void SoundCues::SpeedButton_OnSpeedButtonPressedDecrementScore(float) {
    play("purchase");
}

void SoundCues::UIScript_OnRentCarButtonPressed() {
    play("purchase");
}

void SoundCues::Garage_OnVehicleArrives() {
    play("vehicle_arrives");
}

void SoundCues::TruckDigParticles_OnPlayerTouched() {
    play("touch_boost");
}

void SoundCues::EnablingBricks_OnEnablingFinished() {
    play("building_complete");
}

// A letter more on the label: a key strikes (no closer together than letterSpacing).
void SoundCues::watchTypewriter() {
    const UiLabel* label = typewriterText.get();
    if (!label || label->text() == shownText_) return;
    // Noted before the spacing test, so a letter skipped for coming too soon is not struck late.
    // With letters 0.03 s apart and a spacing of 0.05, the first strikes, the second is silent and
    // the third strikes. A label that was just emptied makes no sound.
    shownText_ = label->text();
    const double now = engine().time().realTime;
    if (shownText_.empty() || now - lastLetter_ < letterSpacing) return;
    lastLetter_ = now;
    play("typewriter");
}

// Signing is the only way to start a load while the contract is shown.
void SoundCues::watchContract() {
    const SceneObject* shown = contract.get();
    // signed_ keeps this to one cue: the load callback can stay set over several frames, and each
    // would play the sound again.
    if (signed_ || !shown || !shown->activeInHierarchy()) return;
    if (!LoaderScene::onLoaderCallBack.has_value()) return;
    signed_ = true;
    play("contract_signed");
}

}  // namespace regolith
