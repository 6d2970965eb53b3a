// A carrying truck's driver: owns its six states and steps the current one each frame while
// isCanMove is set, and keeps the truck's speed (drawn from the bought carrying speed, followed
// at every purchase until one finds it at 30 or more, +3 for 0.5 s of real time per touch).
// Listens to SpeedButton::OnSpeedButtonPressed and TruckDigParticles::OnPlayerTouched; raises
// nothing.
#pragma once

#include "carrying/truck_carry_build_state.h"
#include "carrying/truck_carry_choose_green_point_state.h"
#include "carrying/truck_carry_in_digging_place_state.h"
#include "carrying/truck_carry_move_black_point_state.h"
#include "carrying/truck_carry_move_digging_place.h"
#include "carrying/truck_carry_move_from_white_point_state.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "vehicles/moving_body.h"
#include "vehicles/truck_speed.h"

namespace regolith {

class BlackFirstMovingPoints;
class CarryGeneralDiggingPoint;
class CityPointParent;
class DisableAndEnableTrransporttingBricks;
class ObjectPooler;
class Registry;
class TruckCarryFirstMoving;
class WhitePointTurnBack;

class TruckCarryStateManager : public Component {
  public:
    static constexpr float kLastFollowedSpeed = 30;  // a purchase at this speed or more is ignored
    static constexpr float kStartSpread = 2.5f;      // trucks start up to this much slower
    static constexpr float kTouchBoost = 3;
    static constexpr double kTouchBoostSeconds = 0.5;

    TruckCarryStateManager();

    void SwitchState(TruckCarryAbstractState& state);
    const TruckCarryAbstractState* CurrentState() const { return abstractState; }

    // Accessors the states use.
    const Ref<TruckCarryFirstMoving>& Incapsulate_FirstMoving() const { return _firstMoving; }
    const Ref<CityPointParent>& Incapsulate_CityPointParent() const { return _cityPointParent; }
    const Ref<BlackFirstMovingPoints>& Incapsulate_BlackFirstMoving() const {
        return _blackFirstMoving;
    }
    const Ref<WhitePointTurnBack>& Incapsulate_WhiteTurnBack() const { return _whiteTurnBack; }
    float Incapsulate_Speed() const { return _speed; }
    float Incapsulate_DistanceThreeShold() const { return _distanceThreeShold; }
    const Ref<ObjectPooler>& Incapsulate_ObjectPooler() const { return _pooler; }
    const Ref<regolith::DisableAndEnableTrransporttingBricks>&
    DisableAndEnableTrransporttingBricks() const {
        return _disableAndEnableeTransportBrricks;
    }
    const Ref<CarryGeneralDiggingPoint>& GeneralDiggingin() const { return _generalDigging; }
    // The truck's own object, as the states drive and turn it.
    MovingBody body() const { return {object(), bodyParent_}; }

    void onEnable() override;
    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

    // Created with the manager, in this order.
    TruckCarryMoveDiggingPlace MoveDiggingPlace;
    TruckCarryInDiggingPlaceState InDiggingPlace;
    TruckCarryBuildState buildState;
    TruckCarryChooseGreenPointState GreenPointState;
    TruckCarryMoveFromWhitePointState TurnBack;
    TruckCarryMoveBlackPointState MoveBlackPoint;

    // Set in the scene; the states read them through the accessors above.
    Ref<TruckCarryFirstMoving> _firstMoving;
    Ref<CityPointParent> _cityPointParent;
    Ref<BlackFirstMovingPoints> _blackFirstMoving;
    Ref<WhitePointTurnBack> _whiteTurnBack;
    Ref<CarryGeneralDiggingPoint> _generalDigging;
    float _speed = 20;
    float _distanceThreeShold = 0.7f;
    bool isCanMove = false;
    Ref<regolith::DisableAndEnableTrransporttingBricks> _disableAndEnableeTransportBrricks;
    Ref<ObjectPooler> _pooler;

  private:
    friend void registerCarrying(Registry&);
    friend struct CarryingRegistration;

    void SpeedButton_OnSpeedButtonPressed(float obj, float objOne);
    void TruckDigParticles_OnPlayerTouched();
    Routine NormalizeSpeed();
    void subscribe();

    TruckCarryAbstractState* abstractState = nullptr;
    // A deactivation stops the boosts' routines before they take their boost back, and drops the
    // subscriptions: both are put right so that a truck shown again drives and listens as before.
    TruckSpeed speedRules_{{kLastFollowedSpeed, kTouchBoost, kTouchBoostSeconds}};
    mutable MovingBody::ParentCache bodyParent_;
};

}  // namespace regolith
