#include "carrying/carrying_registration.h"

#include "carrying/black_first_moving_points.h"
#include "carrying/carry_child_point.h"
#include "carrying/carry_general_digging_point.h"
#include "carrying/carry_parent_point.h"
#include "carrying/carrying_scene_checks.h"
#include "carrying/disable_and_enable_trransportting_bricks.h"
#include "carrying/object_pooler.h"
#include "carrying/polling_brick.h"
#include "carrying/red_child_point.h"
#include "carrying/truck_carry_first_moving.h"
#include "carrying/truck_carry_particless.h"
#include "carrying/truck_carry_state_manager.h"
#include "carrying/white_point_turn_back.h"
#include "city/city_point_parent.h"
#include "city/enabling_bricks.h"
#include "city/get_child_bricks_position.h"
#include "digging/general_digging_parent.h"
#include "platform/registry.h"

namespace regolith {

// The truck's current state: shown in dumps by its class name; a scene cannot set it.
template <>
struct FieldCodec<TruckCarryAbstractState*> {
    // Neither the pointer nor the given value is looked at: a call always ends in the failure
    // message and leaves the pointer as it was.
    static void read(TruckCarryAbstractState*&, const SceneValue&, LoadContext& context,
                     const FieldLimits&) {
        context.fail(
            "shows the truck's current state and cannot be set; every truck starts on "
            "its approach route");
    }
    static Json write(const TruckCarryAbstractState* state) {
        // Null has to be caught first: every dynamic_cast of a null pointer gives null, so it
        // would fall through to the last name.
        if (!state) return nullptr;
        if (dynamic_cast<const TruckCarryMoveDiggingPlace*>(state))
            return "TruckCarryMoveDiggingPlace";
        if (dynamic_cast<const TruckCarryInDiggingPlaceState*>(state))
            return "TruckCarryInDiggingPlaceState";
        if (dynamic_cast<const TruckCarryMoveBlackPointState*>(state))
            return "TruckCarryMoveBlackPointState";
        if (dynamic_cast<const TruckCarryChooseGreenPointState*>(state))
            return "TruckCarryChooseGreenPointState";
        if (dynamic_cast<const TruckCarryBuildState*>(state)) return "TruckCarryBuildState";
        // The last name is returned without a test. A new state class needs its own cast above
        // this line, or it is dumped under this name.
        return "TruckCarryMoveFromWhitePointState";
    }
    // A copy starts from its own states before its first frame.
    static void copy(TruckCarryAbstractState*&, TruckCarryAbstractState* const&, const CloneMap&) {}
};

namespace {

template <class Holder>
void registerRouteHolder(Registry& registry, std::string name) {
    registry.component<Holder>(std::move(name))
        .field("pointParent", &Holder::pointParent)
        .derived(
            "index", [](const Holder& holder) { return holder.Index(); },
            [](Holder& holder, int index) { holder.SetIndex(index); })
        .derived(
            "checkIncreasing", [](const Holder& holder) { return holder.CheckIncreasing(); },
            [](Holder& holder, int count) { holder.SetCheckIncreasing(count); });
}

void registerRoutes(Registry& registry) {
    // CarryParentPoint tests only the upper end of its index before casting it to std::size_t, so
    // -1 would turn into a huge position and child() would throw.
    const FieldLimits position = FieldLimits::atLeast(0);
    registry.component<TruckCarryFirstMoving>("TruckCarryFirstMoving")
        .field("_isMovingForward", &TruckCarryFirstMoving::_isMovingForward)
        .field("_canLoop", &TruckCarryFirstMoving::_canLoop);
    // The loaded index does not choose the loading place: GetChildPoint() replaces it with the
    // quarry's layer before using it.
    registry.component<CarryGeneralDiggingPoint>("CarryGeneralDiggingPoint")
        .field("_generalDigging", &CarryGeneralDiggingPoint::_generalDigging)
        .field("child", &CarryGeneralDiggingPoint::child)
        .field("index", &CarryGeneralDiggingPoint::index, position);
    // An index equal to isIndexEqual is a normal resting value, so the limit sets no upper end.
    // With isIndexEqual at 8, index 7 hands out child 7 and is left at 8; the next call sets it to
    // 0 and hands out child 0.
    registry.component<CarryParentPoint>("CarryParentPoint")
        .field("index", &CarryParentPoint::index, position)
        .field("isIndexEqual", &CarryParentPoint::isIndexEqual, FieldLimits::atLeast(1));
    registry.component<RedChildPoint>("RedChildPoint");
    registry.component<CarryChildPoint>("CarryChildPoint")
        .field("blacBody", &CarryChildPoint::blacBody)
        .field("whiteBody", &CarryChildPoint::whiteBody);
    registerRouteHolder<BlackFirstMovingPoints>(registry, "BlackFirstMovingPoints");
    registerRouteHolder<WhitePointTurnBack>(registry, "WhitePointTurnBack");
}

}  // namespace

// The truck's current state is private to it: shown in dumps only.
struct CarryingRegistration {
    // Access to a private member is checked where it is named, so the pointer formed here can be
    // used by registerTruck(). The struct stays outside the unnamed namespaces because a type
    // inside one could not be the type that the truck's header befriends.
    static auto currentState() { return &TruckCarryStateManager::abstractState; }
};

namespace {

void registerTruck(Registry& registry) {
    // The pointer type of abstractState selects the FieldCodec specialization above, which makes
    // it a field that can be dumped but not loaded.
    registry.component<TruckCarryStateManager>("TruckCarryStateManager")
        .field("abstractState", CarryingRegistration::currentState())
        .field("_firstMoving", &TruckCarryStateManager::_firstMoving)
        .field("_cityPointParent", &TruckCarryStateManager::_cityPointParent)
        .field("_blackFirstMoving", &TruckCarryStateManager::_blackFirstMoving)
        .field("_whiteTurnBack", &TruckCarryStateManager::_whiteTurnBack)
        .field("_generalDigging", &TruckCarryStateManager::_generalDigging)
        .field("_speed", &TruckCarryStateManager::_speed)
        .field("_distanceThreeShold", &TruckCarryStateManager::_distanceThreeShold,
               FieldLimits::atLeast(0))
        .field("isCanMove", &TruckCarryStateManager::isCanMove)
        .field("_disableAndEnableeTransportBrricks",
               &TruckCarryStateManager::_disableAndEnableeTransportBrricks)
        .field("_pooler", &TruckCarryStateManager::_pooler);
    // The strings are the registered names and are independent of the C++ ones: a member can be
    // renamed freely, but changing a string breaks whatever refers to it by that name.
    registry.component<DisableAndEnableTrransporttingBricks>("DisableAndEnableTrransporttingBricks")
        .field("transportBricksParent",
               &DisableAndEnableTrransporttingBricks::transportBricksParent)
        .field("_transformBricksChilds",
               &DisableAndEnableTrransporttingBricks::_transformBricksChilds)
        .field("index", &DisableAndEnableTrransporttingBricks::index, FieldLimits::atLeast(0))
        .operation("GetBricks", &DisableAndEnableTrransporttingBricks::GetBricks)
        .operation("DisableeAllBricks", &DisableAndEnableTrransporttingBricks::DisableeAllBricks)
        .operation("DisableTransPortingBricksBricksOneByOne",
                   &DisableAndEnableTrransporttingBricks::DisableTransPortingBricksBricksOneByOne);
    registry.component<TruckCarryParticless>("TruckCarryParticless")
        .field("nitroOne", &TruckCarryParticless::nitroOne)
        .field("nitroTwo", &TruckCarryParticless::nitroTwo)
        .field("smokeParticleFirst", &TruckCarryParticless::smokeParticleFirst)
        .field("smokeParticleSecond", &TruckCarryParticless::smokeParticleSecond)
        .operation("PlayParticle", &TruckCarryParticless::PlayParticle);
}

void registerBrickPool(Registry& registry) {
    // _pooledAmount is the one number in these tables with an upper limit as well as a lower one;
    // the other limited numbers are bounded only from below.
    registry.component<ObjectPooler>("ObjectPooler")
        .field("carryStateManager", &ObjectPooler::carryStateManager)
        .field("_pooledObjects", &ObjectPooler::_pooledObjects)
        .field("_pooledObject", &ObjectPooler::_pooledObject)
        .field("_brickPoolingPoint", &ObjectPooler::_brickPoolingPoint)
        .field("_pooledAmount", &ObjectPooler::_pooledAmount, FieldLimits::between(0, 4096))
        .field("index", &ObjectPooler::index, FieldLimits::atLeast(0))
        .field("getbricksPosition", &ObjectPooler::getbricksPosition)
        .field("currentBuild", &ObjectPooler::currentBuild)
        .operation("Pooolling", &ObjectPooler::Pooolling)
        .operation("Build", &ObjectPooler::Build)
        .operation("IndexNull", &ObjectPooler::IndexNull);
    // timer is registered without a limit, while index, speed and timerMax may not be negative.
    registry.component<PollingBrick>("PollingBrick")
        .field("smoke", &PollingBrick::smoke)
        .field("currentBuild", &PollingBrick::currentBuild)
        .field("enablingBricks", &PollingBrick::enablingBricks)
        .field("childOfCurrentBuild", &PollingBrick::childOfCurrentBuild)
        .field("direction", &PollingBrick::direction)
        .field("index", &PollingBrick::index, FieldLimits::atLeast(0))
        .field("speed", &PollingBrick::speed, FieldLimits::atLeast(0))
        .field("timer", &PollingBrick::timer)
        .field("timerMax", &PollingBrick::timerMax, FieldLimits::atLeast(0))
        .operation("PlayParticle", &PollingBrick::PlayParticle)
        .operation("StopParticle", &PollingBrick::StopParticle);
    // The event is a static member, shared by all bricks, so it is registered under its full
    // dotted name and not in the component's table above.
    registry.staticEvent("PollingBrick.OnBrickLanded", PollingBrick::OnBrickLanded);
}

}  // namespace

void registerCarrying(Registry& registry) {
    registerRoutes(registry);
    registerTruck(registry);
    registerBrickPool(registry);
    // The check is handed over here, not run. The field limits above judge one value at a time, so
    // a rule that ties a value to other objects, such as a count of routes to the children
    // present, needs the whole scene.
    registry.sceneCheck(checkCarryingScene);
}

}  // namespace regolith
