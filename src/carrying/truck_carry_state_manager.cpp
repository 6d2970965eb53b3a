/*
 * Runs a carrying truck as a state machine: onStart enters the approach leg, onUpdate steps the
 * current state, and SwitchState moves from one leg to the next. Beside this it keeps the speed
 * the states read, changed by purchases and touches through speedRules_. Deactivation drops the
 * subscriptions and a later activation restores them.
 */
#include "carrying/truck_carry_state_manager.h"

#include "carrying/disable_and_enable_trransportting_bricks.h"
#include "digging/truck_dig_particles.h"
#include "economy/speed_button.h"
#include "platform/engine.h"
#include "progress/player_progress.h"

namespace regolith {

TruckCarryStateManager::TruckCarryStateManager() {
    for (TruckCarryAbstractState* state : std::initializer_list<TruckCarryAbstractState*>{
             &MoveDiggingPlace, &InDiggingPlace, &buildState, &GreenPointState, &TurnBack,
             &MoveBlackPoint})
        state->bindOwner(*this);
}

void TruckCarryStateManager::SwitchState(TruckCarryAbstractState& state) {
    if (abstractState) abstractState->ExitsState(*this);
    // The new state becomes current before it is entered, so a switch made inside EnterState would
    // exit the right state.
    abstractState = &state;
    state.EnterState(*this);
}

void TruckCarryStateManager::onStart() {
    const float bought = PlayerProgress::of(*this).speeds.carry;
    // With a bought speed of 20 the truck starts somewhere between 17.5 and 20.
    _speed = engine().random().range(bought - kStartSpread, bought);
    SpeedButton::OnSpeedButtonPressed.subscribe(
        this, &TruckCarryStateManager::SpeedButton_OnSpeedButtonPressed);
    SwitchState(MoveDiggingPlace);
    if (auto* bed = _disableAndEnableeTransportBrricks.get()) bed->DisableeAllBricks();
    TruckDigParticles::OnPlayerTouched.subscribe(
        this, &TruckCarryStateManager::TruckDigParticles_OnPlayerTouched);
}

void TruckCarryStateManager::onEnable() {
    // Before onStart no state is current, so the first activation subscribes nothing and onStart
    // does not subscribe a second time.
    if (abstractState) subscribe();  // shown again after its first frame
}

void TruckCarryStateManager::subscribe() {
    if (speedRules_.followsPurchases())
        SpeedButton::OnSpeedButtonPressed.subscribe(
            this, &TruckCarryStateManager::SpeedButton_OnSpeedButtonPressed);
    TruckDigParticles::OnPlayerTouched.subscribe(
        this, &TruckCarryStateManager::TruckDigParticles_OnPlayerTouched);
}

void TruckCarryStateManager::onUpdate() {
    if (isCanMove && abstractState) abstractState->UpdateState(*this);
}

void TruckCarryStateManager::onDisable() {
    TruckDigParticles::OnPlayerTouched.unsubscribe(
        this, &TruckCarryStateManager::TruckDigParticles_OnPlayerTouched);
    SpeedButton::OnSpeedButtonPressed.unsubscribe(
        this, &TruckCarryStateManager::SpeedButton_OnSpeedButtonPressed);
    speedRules_.dropBoosts(_speed);
}

void TruckCarryStateManager::SpeedButton_OnSpeedButtonPressed(float /*obj*/, float objOne) {
    // False means purchases are no longer followed: the truck stops listening, and subscribe()
    // leaves them out on a later activation.
    if (speedRules_.followPurchase(_speed, objOne)) return;
    SpeedButton::OnSpeedButtonPressed.unsubscribe(
        this, &TruckCarryStateManager::SpeedButton_OnSpeedButtonPressed);
}

void TruckCarryStateManager::TruckDigParticles_OnPlayerTouched() {
    speedRules_.startBoost(_speed);
    // Each touch starts a routine of its own, which ends one boost when its wait is over.
    startRoutine(NormalizeSpeed());
}

Routine TruckCarryStateManager::NormalizeSpeed() {
    co_await WaitForSeconds{speedRules_.boostSeconds()};
    speedRules_.endBoost(_speed);
}

}  // namespace regolith
