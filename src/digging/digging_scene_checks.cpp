/*
 * Walks the loaded scene once per digging component type and reports the first broken rule through
 * the LoadContext. Each check first names the object and field with at(), then calls fail() with
 * text that completes that position. The checks run from outer to inner structure, places before
 * rows and the reference before what it refers to, and later lines dereference what earlier ones
 * tested. They therefore need fail() to leave the check instead of returning.
 */
#include "digging/digging_scene_checks.h"

#include <string>

#include "digging/dig_first_child_point.h"
#include "digging/digging_place_child_point.h"
#include "digging/digging_place_parent_way_points.h"
#include "digging/general_digging_parent.h"
#include "digging/layer_controller.h"
#include "digging/truck_dig_state_manager.h"
#include "digging/way_points.h"
#include "platform/field_codec.h"
#include "platform/load_context.h"

namespace regolith {
namespace {

// kWrapRow is a position counted from zero, so reaching position 7 takes 7 + 1 = 8 rows.
constexpr int kLastPlaceRows = DiggingPlaceParentWayPoints::kWrapRow + 1;

std::string quoted(const SceneObject& object) {
    return "'" + Scene::pathOf(object) + "'";
}

// Templates are passed over, so an unfinished template does not stop a scene from loading. The
// component can be dereferenced because the context visits just the objects that have a T.
template <class T>
void forEach(LoadContext& context, const auto& visit) {
    context.forEachObjectWith<T>([&](SceneObject& object) {
        if (!object.isTemplate()) visit(*object.getComponent<T>());
    });
}

// Callers use the reference straight after this call, so it has to come before any access through
// it.
template <class T>
void requireSet(const Ref<T>& reference, const Component& owner, const std::string& field,
                LoadContext& context) {
    if (reference) return;
    context.at(owner.object(), field);
    context.fail("must refer to an object of the scene; it is missing or null");
}

// The first row is also compared with itself, which passes trivially, so it still gets the marker
// and point tests.
void checkRow(const SceneObject& row, const SceneObject& firstRow, LoadContext& context) {
    if (!row.getComponent<DiggingPlaceChildPoint>())
        context.fail("dig row " + quoted(row) + " has no DiggingPlaceChildPoint; add one to it");
    if (row.childCount() == 0)
        context.fail("dig row " + quoted(row) + " has no dig points; give it at least one child");
    // TruckDigRowState counts points on entry and keeps that number for later rows. With a count
    // of 3, a row of 5 would be left after its third point, and a row of 2 would be asked for a
    // point after its last.
    if (row.childCount() != firstRow.childCount())
        context.fail("dig row " + quoted(row) + " has " + std::to_string(row.childCount()) +
                     " points but " + quoted(firstRow) + " has " +
                     std::to_string(firstRow.childCount()) +
                     "; the truck counts the points of one row for the rows that follow, so "
                     "every row of a place needs the same number");
}

void checkPlaces(const GeneralDiggingParent& digging, LoadContext& context) {
    context.at(digging.object(), "GeneralDiggingParent.child");
    const auto& places = digging.Child();
    if (places.empty()) context.fail("lists no digging places; list one per ground layer");
    for (const auto& entry : places) {
        const SceneObject* place = entry.get();
        if (!place) context.fail("holds an empty entry; every entry must be a digging place");
        if (!place->getComponent<DiggingPlaceParentWayPoints>())
            context.fail(quoted(*place) + " has no DiggingPlaceParentWayPoints; add one to it");
        if (place->childCount() == 0)
            context.fail("digging place " + quoted(*place) +
                         " has no dig rows; give it at least one child");
        // child(0) exists here because a place without rows has been refused just above.
        for (const SceneObject* row : place->children()) checkRow(*row, place->child(0), context);
    }
    // The list is not empty and the loop has refused null entries, so the last one can be
    // dereferenced.
    const SceneObject& last = *places.back();
    if (static_cast<int>(last.childCount()) < kLastPlaceRows)
        context.fail("the last digging place " + quoted(last) + " has " +
                     std::to_string(last.childCount()) + " rows; it needs at least " +
                     std::to_string(kLastPlaceRows) +
                     ", because no later layer takes over and it hands its rows out again and "
                     "again");
}

// The private members arrive as arguments because only checkDiggingScene is a friend of the
// component.
void checkGroundLayers(const LayerController& layers, const std::vector<Ref<SceneObject>>& ground,
                       const Ref<GeneralDiggingParent>& digging, LoadContext& context) {
    requireSet(digging, layers, "LayerController.generalDigging", context);
    context.at(layers.object(), "LayerController._childObject");
    const std::size_t places = digging->Child().size();
    // Four ground layers for three places are refused. Empty entries in the list are not, since
    // LayerController skips them when showing or hiding.
    if (ground.size() != places)
        context.fail("lists " + std::to_string(ground.size()) + " ground layers but " +
                     quoted(digging->object()) + " has " + std::to_string(places) +
                     " digging places; entry i must be the ground of layer i");
}

void checkApproach(const WayPoints& wayPoints, const Ref<SceneObject>& route,
                   LoadContext& context) {
    requireSet(route, wayPoints, "WayPoints._child", context);
    const auto* approach = route->getComponent<DigFirstChildPoint>();
    if (!approach)
        context.fail(quoted(*route) + " has no DigFirstChildPoint; the approach route needs one");
    // From here on messages point at the route object, whose list is at fault, and no longer at
    // the WayPoints that refers to it.
    context.at(*route, "DigFirstChildPoint._child");
    if (approach->Child().empty())
        context.fail("lists no approach points; list at least one, in driving order");
    // The approach moves on only by arriving at its target, so an empty point would leave the
    // truck standing there.
    for (const auto& point : approach->Child())
        if (!point) context.fail("holds an empty entry; every entry must be an approach point");
}

}  // namespace

// A scene without any of these components passes, as each rule applies per component found.
void checkDiggingScene(Scene&, LoadContext& context) {
    forEach<GeneralDiggingParent>(
        context, [&](GeneralDiggingParent& digging) { checkPlaces(digging, context); });
    forEach<DiggingPlaceParentWayPoints>(context, [&](DiggingPlaceParentWayPoints& place) {
        requireSet(place.generalDiggingParent, place,
                   "DiggingPlaceParentWayPoints.generalDiggingParent", context);
    });
    forEach<LayerController>(context, [&](LayerController& layers) {
        checkGroundLayers(layers, layers._childObject, layers.generalDigging, context);
    });
    forEach<WayPoints>(context, [&](WayPoints& wayPoints) {
        checkApproach(wayPoints, wayPoints._child, context);
    });
    forEach<TruckDigStateManager>(context, [&](TruckDigStateManager& truck) {
        requireSet(truck._waypoints, truck, "TruckDigStateManager._waypoints", context);
        requireSet(truck.generalDigging, truck, "TruckDigStateManager.generalDigging", context);
    });
}

}  // namespace regolith
