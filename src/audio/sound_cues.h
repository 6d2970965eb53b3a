// SoundCues: what the player hears of the game, one object per scene. Turns the game's events
// into the sound board's cues: a dug brick (no closer together than brickSpacing, so that a fast
// truck clicks instead of buzzing), a flying brick landing on the building (no closer together
// than landingSpacing: a whole fleet unloads at once), a purchase, a rented vehicle coming onto
// the road, the touch boost, a finished building, the contract signed, the typewriter's letters;
// keeps the music and (in the game scene) the trucks' engine hum looping while it is active.
// Listens to DisbaledDigBricks::OnBrickDisabled, PollingBrick::OnBrickLanded,
// MoneyButton::OnMoneyButtonPressedDecrementScore, SpeedButton::OnSpeedButtonPressedDecrementScore,
// UIScript::OnRentCarButtonPressed, Garage::OnVehicleArrives, TruckDigParticles::OnPlayerTouched
// and every building's EnablingBricks::OnEnablingFinished; watches the typewriter's label and the
// contract. Raises nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace regolith {

class EnablingBricks;
class Registry;
class SceneObject;
class UiLabel;

class SoundCues : public Component {
  public:
    void onEnable() override;
    void onStart() override;
    void onLateUpdate() override;
    void onDisable() override;

    void DisbaledDigBricks_OnBrickDisabled();
    void PollingBrick_OnBrickLanded();
    void MoneyButton_OnMoneyButtonPressedDecrementScore(float price);
    void SpeedButton_OnSpeedButtonPressedDecrementScore(float price);
    void UIScript_OnRentCarButtonPressed();
    void Garage_OnVehicleArrives();
    void TruckDigParticles_OnPlayerTouched();
    void EnablingBricks_OnEnablingFinished();

  private:
    friend void registerAudio(Registry&);

    void play(const char* cue);
    // Plays `cue` unless it last played (at `last`) less than `spacing` seconds ago.
    void playSpaced(const char* cue, double& last, float spacing);
    void watchTypewriter();
    void watchContract();

    Ref<SceneObject> contract;  // the intro's contract: signed when a load starts while shown
    Ref<UiLabel> typewriterText;
    bool music = true;
    bool engineHum = false;
    float brickSpacing = 0.09f;  // seconds
    float landingSpacing = 0.12f;
    float letterSpacing = 0.05f;

    double lastBrick_ = -1e9;
    double lastLanding_ = -1e9;
    double lastLetter_ = -1e9;
    std::string shownText_;
    bool signed_ = false;
    std::vector<Ref<EnablingBricks>> buildings_;
};

}  // namespace regolith
