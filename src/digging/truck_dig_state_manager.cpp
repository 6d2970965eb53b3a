/*
 * Runs the digging truck as a state machine: onStart reads the bought speed and enters a first
 * state, then onUpdate steps whichever state is current. Speed purchases and touches arrive as
 * events and change _speed through speedRules_. Subscriptions are made at the first start or a
 * later enabling and dropped in onDisable.
 */
#include "digging/truck_dig_state_manager.h"

#include "digging/truck_dig_particles.h"
#include "progress/player_progress.h"
#include "vehicles/truck_speeds.h"

namespace regolith {

void TruckDigStateManager::SwitchState(TruckDigBaseState& state) {
    // Set before EnterState, so that a state which switches again while being entered leaves its
    // successor current.
    currentState = &state;
    state.EnterState(*this);
}

void TruckDigStateManager::onStart() {
    _speed = PlayerProgress::of(*this).speeds.dig;
    if (startSecondState) {
        SwitchState(DiggingPlace);
    } else {
        SwitchState(MoveDiggingPlace);
    }
    subscribe();
}

void TruckDigStateManager::onEnable() {
    // currentState is null until onStart, which subscribes by itself; without this test the first
    // enabling would subscribe as well.
    if (currentState) subscribe();  // shown again after its first frame
}

void TruckDigStateManager::subscribe() {
    if (speedRules_.followsPurchases())
        TruckSpeeds::OnSpeedButtonPressed.subscribe(
            this, &TruckDigStateManager::SpeedButton_OnSpeedButtonPressed);
    TruckDigParticles::OnPlayerTouched.subscribe(
        this, &TruckDigStateManager::TruckDigParticles_OnPlayerTouched);
}

void TruckDigStateManager::onUpdate() {
    if (currentState) currentState->UpdateState(*this);
}

void TruckDigStateManager::onDisable() {
    TruckSpeeds::OnSpeedButtonPressed.unsubscribe(
        this, &TruckDigStateManager::SpeedButton_OnSpeedButtonPressed);
    TruckDigParticles::OnPlayerTouched.unsubscribe(
        this, &TruckDigStateManager::TruckDigParticles_OnPlayerTouched);
    speedRules_.dropBoosts(_speed);
}

void TruckDigStateManager::SpeedButton_OnSpeedButtonPressed(float obj, float /*objOne*/) {
    if (speedRules_.followPurchase(_speed, obj)) return;
    TruckSpeeds::OnSpeedButtonPressed.unsubscribe(
        this, &TruckDigStateManager::SpeedButton_OnSpeedButtonPressed);
}

void TruckDigStateManager::TruckDigParticles_OnPlayerTouched() {
    speedRules_.startBoost(_speed);
    // Each touch starts its own routine, so overlapping boosts end separately.
    startRoutine(NormalizeSpeed());
}

Routine TruckDigStateManager::NormalizeSpeed() {
    co_await WaitForSeconds{speedRules_.boostSeconds()};
    speedRules_.endBoost(_speed);
}

}  // namespace regolith
