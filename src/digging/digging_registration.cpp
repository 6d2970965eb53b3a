/*
 * Enters the quarry's components, their fields and operations, the load check and two static
 * events into the registry. Most fields are plain members, but two need special handling: the
 * current layer lives in the player's progress and is reached through an accessor, and the truck's
 * active state goes through its own codec, which can be written out but not read in. That codec is
 * specialized ahead of the function because the language requires it to be declared before the
 * registration first uses it.
 */
#include "digging/digging_registration.h"

#include "digging/dig_first_child_point.h"
#include "digging/digging_place_child_point.h"
#include "digging/digging_place_parent_way_points.h"
#include "digging/digging_scene_checks.h"
#include "digging/disbaled_dig_bricks.h"
#include "digging/general_digging_parent.h"
#include "digging/layer_controller.h"
#include "digging/truck_dig_particles.h"
#include "digging/truck_dig_prefs.h"
#include "digging/truck_dig_state_manager.h"
#include "digging/way_points.h"
#include "platform/registry.h"
#include "progress/player_progress.h"

namespace regolith {

// The truck's active state: shown in dumps by its class name; a scene cannot set it.
template <>
struct FieldCodec<TruckDigBaseState*> {
    // Leaves the pointer untouched and reports a failure whatever the value, so the state objects
    // stay under the truck's own control.
    static void read(TruckDigBaseState*&, const SceneValue&, LoadContext& context,
                     const FieldLimits&) {
        context.fail(
            "shows the truck's active state and cannot be set; set startSecondState to start "
            "in the first digging state instead of the approach");
    }
    // A truck without a state yet is written as null. The last return is a fallback, not a test: a
    // further state class would be shown as TruckDigInDiggingPlaceSecondState unless it gets its
    // own cast above.
    static Json write(const TruckDigBaseState* state) {
        if (!state) return nullptr;
        if (dynamic_cast<const TruckDigMoveDiggingPlace*>(state)) return "TruckDigMoveDiggingPlace";
        if (dynamic_cast<const TruckDigInDiggingPlace*>(state)) return "TruckDigInDiggingPlace";
        return "TruckDigInDiggingPlaceSecondState";
    }
    // A copy starts from its own states before its first frame.
    static void copy(TruckDigBaseState*&, TruckDigBaseState* const&, const CloneMap&) {}
};

void registerDigging(Registry& registry) {
    const FieldLimits position = FieldLimits::atLeast(0);

    // GeneralDiggingParent has no index member, so the view returns a reference to the layer in
    // the player's progress, and reads and writes both land there. It looks the progress up from
    // the component rather than using progress_, which stays null until onCreate(). The upper end
    // is handled by onCreate(): with four places, a layer of 9 is clamped to 3.
    registry.component<GeneralDiggingParent>("GeneralDiggingParent")
        .field("child", &GeneralDiggingParent::child)
        .view(
            "index",
            [](GeneralDiggingParent& digging) -> int& { return PlayerProgress::of(digging).layer; },
            position);
    registry.component<LayerController>("LayerController")
        .field("generalDigging", &LayerController::generalDigging)
        .field("_childObject", &LayerController::_childObject)
        .field("index", &LayerController::index, position)
        .field("digPointIndex", &LayerController::digPointIndex, position);
    // index may equal the row count, so no upper limit is given: in a place of five rows, 5 means
    // all rows are handed out, and GeneralDiggingParent moves on to the next layer if there is
    // one.
    registry.component<DiggingPlaceParentWayPoints>("DiggingPlaceParentWayPoints")
        .field("generalDiggingParent", &DiggingPlaceParentWayPoints::generalDiggingParent)
        .field("index", &DiggingPlaceParentWayPoints::index, position);
    // Has no fields because its route is the order of its child objects, and the next point is
    // worked out from the current one's sibling position.
    registry.component<DiggingPlaceChildPoint>("DiggingPlaceChildPoint");
    registry.component<DigFirstChildPoint>("DigFirstChildPoint")
        .field("_child", &DigFirstChildPoint::_child)
        .field("index", &DigFirstChildPoint::index, position);
    registry.component<WayPoints>("WayPoints").field("_child", &WayPoints::_child);

    registry.component<DisbaledDigBricks>("DisbaledDigBricks")
        .operation("DisableDigBricks", &DisbaledDigBricks::DisableDigBricks);
    registry.component<TruckDigParticles>("TruckDigParticles")
        .field("_diggingParticle", &TruckDigParticles::_diggingParticle)
        .field("_stayOnGroundParticle", &TruckDigParticles::_stayOnGroundParticle)
        .field("_nitroParticleFirst", &TruckDigParticles::_nitroParticleFirst)
        .field("_nitroParticleSecond", &TruckDigParticles::_nitroParticleSecond)
        .field("smokeFirst", &TruckDigParticles::smokeFirst)
        .field("smokeSecond", &TruckDigParticles::smokeSecond)
        .field("_coinParticle", &TruckDigParticles::_coinParticle)
        .operation("PlayParticle", &TruckDigParticles::PlayParticle)
        .operation("StopParticle", &TruckDigParticles::StopParticle);
    registry.component<TruckDigPrefs>("TruckDigPrefs");
    // currentState is entered for dumps and goes through the codec above; startSecondState is the
    // setting a scene uses to choose the starting state.
    registry.component<TruckDigStateManager>("TruckDigStateManager")
        .field("currentState", &TruckDigStateManager::currentState)
        .field("_waypoints", &TruckDigStateManager::_waypoints)
        .field("generalDigging", &TruckDigStateManager::generalDigging)
        .field("_speed", &TruckDigStateManager::_speed)
        .field("distanceThreeShold", &TruckDigStateManager::distanceThreeShold, position)
        .field("startSecondState", &TruckDigStateManager::startSecondState);

    // Covers rules that span several objects, which a limit on one field cannot express. One is
    // the last place's minimum of eight rows: the wrap happens after row position 7, so positions
    // 0 to 7 must exist.
    registry.sceneCheck(checkDiggingScene);

    // The event is static and shared by all bricks, so it is entered once here instead of with the
    // component.
    registry.staticEvent("DisbaledDigBricks.OnBrickDisabled", DisbaledDigBricks::OnBrickDisabled);
    registry.staticEvent("TruckDigParticles.OnPlayerTouched", TruckDigParticles::OnPlayerTouched);
}

}  // namespace regolith
