// The digging truck's driver: owns the approach state and the two digging states, steps the active
// one each frame, and keeps the truck's speed (the upgraded digging speed, +1 for 0.3 s of real
// time per touch). Listens to SpeedButton::OnSpeedButtonPressed (until a purchase finds the speed
// at 20 or more; reached as TruckSpeeds::OnSpeedButtonPressed, below the economy) and
// TruckDigParticles::OnPlayerTouched; raises nothing.
#pragma once

#include "digging/truck_dig_in_digging_place.h"
#include "digging/truck_dig_in_digging_place_second_state.h"
#include "digging/truck_dig_move_digging_place.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "vehicles/moving_body.h"
#include "vehicles/truck_speed.h"

namespace regolith {

class GeneralDiggingParent;
class LoadContext;
class Registry;
class Scene;
class WayPoints;

class TruckDigStateManager : public Component {
  public:
    static constexpr float kLastFollowedSpeed = 20;  // a purchase at this speed or more is ignored
    static constexpr float kTouchBoost = 1;
    static constexpr double kTouchBoostSeconds = 0.3;

    void SwitchState(TruckDigBaseState& state);
    const TruckDigBaseState* CurrentState() const { return currentState; }

    // Accessors the states use.
    Ref<WayPoints> IncapsulateWayPoints() const { return _waypoints; }
    float Incapsulate_Speed() const { return _speed; }
    float DistanceThreeShoot() const { return distanceThreeShold; }
    Ref<regolith::GeneralDiggingParent> GeneralDiggingParent() const { return generalDigging; }
    // The truck's own object, as the states drive and turn it.
    MovingBody body() const { return {object(), bodyParent_}; }

    void SpeedButton_OnSpeedButtonPressed(float obj, float objOne);
    void TruckDigParticles_OnPlayerTouched();

    void onEnable() override;
    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

    TruckDigMoveDiggingPlace MoveDiggingPlace;
    TruckDigInDiggingPlace DiggingPlace;
    TruckDigInDiggingPlaceSecondState secondDigState;

  private:
    friend void registerDigging(Registry&);
    friend void checkDiggingScene(Scene&, LoadContext&);

    Routine NormalizeSpeed();
    void subscribe();

    TruckDigBaseState* currentState = nullptr;
    Ref<WayPoints> _waypoints;
    Ref<regolith::GeneralDiggingParent> generalDigging;
    float _speed = 5;
    float distanceThreeShold = 0.7f;
    bool startSecondState = false;

    // A deactivation stops the boosts' routines before they take their boost back, and drops the
    // subscriptions: both are put right so that a truck shown again drives and listens as before.
    TruckSpeed speedRules_{{kLastFollowedSpeed, kTouchBoost, kTouchBoostSeconds}};
    mutable MovingBody::ParentCache bodyParent_;
};

}  // namespace regolith
