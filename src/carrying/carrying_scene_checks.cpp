#include "carrying/carrying_scene_checks.h"

#include <string>

#include "carrying/black_first_moving_points.h"
#include "carrying/carry_child_point.h"
#include "carrying/carry_general_digging_point.h"
#include "carrying/carry_parent_point.h"
#include "carrying/disable_and_enable_trransportting_bricks.h"
#include "carrying/object_pooler.h"
#include "carrying/polling_brick.h"
#include "carrying/red_child_point.h"
#include "carrying/truck_carry_first_moving.h"
#include "carrying/truck_carry_state_manager.h"
#include "carrying/white_point_turn_back.h"
#include "city/carry_build_index_point.h"
#include "city/city_point_parent.h"
#include "digging/general_digging_parent.h"
#include "platform/load_context.h"
#include "platform/scene.h"

namespace regolith {
namespace {

// Places count from zero, so the last place used plus one is the number of points needed: place 3
// asks for four. Longer approach routes pass.
constexpr std::size_t kApproachPoints = TruckCarryMoveDiggingPlace::kLastApproachPlace + 1;

std::string quoted(const SceneObject& object) {
    return "'" + Scene::pathOf(object) + "'";
}

std::string count(std::size_t n, const std::string& what) {
    return std::to_string(n) + " " + what;
}

// T can't be deduced, so callers name it. Template objects are passed over, so a truck or route
// kept only as a template is not held to these limits.
template <class T>
void forEach(LoadContext& context, const auto& visit) {
    context.forEachObjectWith<T>([&](SceneObject& object) {
        if (!object.isTemplate()) visit(*object.getComponent<T>());
    });
}

// Moves the context's location only when the reference is empty; on success the location stays as
// it was, so a caller with further tests sets its own. Once this returns, the reference may be
// followed.
template <class T>
void requireSet(const Ref<T>& reference, const Component& owner, const std::string& field,
                LoadContext& context) {
    if (reference) return;
    context.at(owner.object(), field);
    context.fail("must refer to an object of the scene; it is missing or null");
}

// A route object: it carries T and has at least one point.
template <class T>
void checkRoute(const SceneObject& route, const char* typeName, const std::string& what,
                LoadContext& context) {
    // Set before both tests, so a failure names the route itself and not the parent the caller was
    // checking.
    context.at(route);
    if (!route.getComponent<T>())
        context.fail(what + " " + quoted(route) + " has no " + typeName + "; add one to it");
    // With no children nextRoutePoint would hand out nothing. checkHeading also relies on this
    // test, because it takes the child at childCount - 1, which would wrap round at zero.
    if (route.childCount() == 0)
        context.fail(what + " " + quoted(route) +
                     " has no points; give it at least one child, in driving order");
}

void checkApproach(const TruckCarryFirstMoving& approach, LoadContext& context) {
    context.at(approach.object(), "TruckCarryFirstMoving");
    if (approach.object().childCount() < kApproachPoints)
        context.fail("the approach route has " + count(approach.object().childCount(), "points") +
                     "; it needs at least " + std::to_string(kApproachPoints) +
                     ", because the trucks leave it for the quarry at the point of place 3");
}

void checkLoadingPlace(const SceneObject& place, LoadContext& context) {
    context.at(place, "CarryParentPoint");
    const auto* turn = place.getComponent<CarryParentPoint>();
    if (!turn) context.fail("loading place " + quoted(place) + " has no CarryParentPoint; add one");
    // The cast makes the comparison unsigned, so a negative isIndexEqual would become a huge
    // number and fail too. With isIndexEqual 3, two red routes fail and three or more pass.
    if (place.childCount() < static_cast<std::size_t>(turn->isIndexEqual))
        context.fail("loading place " + quoted(place) + " has " +
                     count(place.childCount(), "red routes") + " but isIndexEqual is " +
                     std::to_string(turn->isIndexEqual) +
                     "; give it that many red routes or lower isIndexEqual");
    // Every child is checked as a red route, including those beyond isIndexEqual.
    for (const SceneObject* route : place.children())
        checkRoute<RedChildPoint>(*route, "RedChildPoint", "red route", context);
}

void checkLoadingPlaces(const CarryGeneralDiggingPoint& loading, LoadContext& context) {
    requireSet(loading._generalDigging, loading, "CarryGeneralDiggingPoint._generalDigging",
               context);
    context.at(loading.object(), "CarryGeneralDiggingPoint.child");
    const std::size_t layers = loading._generalDigging->Child().size();
    // Surplus places are allowed, missing ones are not: with three layers, two places fail and
    // four pass.
    if (loading.child.size() < layers)
        context.fail("lists " + count(loading.child.size(), "loading places") + " but " +
                     quoted(loading._generalDigging->object()) + " has " +
                     count(layers, "digging layers") + "; list one loading place per layer");
    // Goes through the whole list, so places beyond the number of layers must be valid as well.
    for (const Ref<SceneObject>& place : loading.child) {
        if (!place) context.fail("holds an empty entry; every entry must be a loading place");
        checkLoadingPlace(*place, context);
    }
}

// A truck ends its black route near the route's last point and drives straight at its spot's
// heading point: that line has to pass the spot within the arrival distance, or the truck circles
// the heading point for ever.
void checkHeading(const SceneObject& blackRoute, const SceneObject& spot, float arrival,
                  LoadContext& context) {
    // The route must already have passed checkRoute, which guarantees the last child exists.
    const Vec3 from = blackRoute.child(blackRoute.childCount() - 1).position();
    for (const SceneObject* heading : spot.children()) {
        const Vec3 line = heading->position() - from;
        const float length2 = dot(line, line);
        // The fraction of the line at which the truck is nearest the spot, clamped so that only
        // the stretch between route end and heading point counts. From (0,0,0) to a heading point
        // at (10,0,0), a spot at (8,0,1) gives 80 / 100 = 0.8, nearest point (8,0,0), distance 1.
        // A spot at (12,0,0) is clamped from 1.2 to 1 and lies 2 away. If the heading point sits
        // on the route's end the length is zero, and the distance is taken from there without
        // dividing.
        const float along =
            length2 > 0 ? std::clamp(dot(spot.position() - from, line) / length2, 0.f, 1.f) : 0.f;
        // Strictly less: a spot at exactly the arrival distance fails.
        if (distance(from + line * along, spot.position()) < arrival) continue;
        context.at(*heading);
        context.fail("a truck coming off " + quoted(blackRoute) + " toward heading point " +
                     quoted(*heading) + " never comes within " + std::to_string(arrival) +
                     " of its unloading spot " + quoted(spot) +
                     "; put the heading point beyond the spot on the line from the route's end");
    }
}

// Serves black and white routes alike. Route i belongs to green point i, so the pairing rests on
// sibling order alone; swapping two children on one side reassigns buildings without failing the
// count.
void checkBuildingRoutes(const BuildingRouteHolder& holder, const char* typeName,
                         const std::string& what, float arrival, bool black, LoadContext& context) {
    requireSet(holder.pointParent, holder, std::string(typeName) + ".pointParent", context);
    const SceneObject& routes = holder.object();
    const SceneObject& greenPoints = holder.pointParent->object();
    context.at(routes, typeName);
    // Must be equal, with no surplus allowed, and must be tested before the loop, which uses the
    // same i for both parents.
    if (routes.childCount() != greenPoints.childCount())
        context.fail("has " + count(routes.childCount(), what + "s") + " but " +
                     quoted(greenPoints) + " has " +
                     count(greenPoints.childCount(), "green points") +
                     "; give every building one " + what + ", in building order");
    for (std::size_t i = 0; i < routes.childCount(); ++i) {
        const SceneObject& route = routes.child(i);
        checkRoute<CarryChildPoint>(route, "CarryChildPoint", what, context);
        // Unloading spots are approached from the black routes, so the white pass stops after the
        // route's own points and never reads arrival.
        if (!black) continue;
        const SceneObject& greenPoint = greenPoints.child(i);
        for (const SceneObject* spot : greenPoint.children()) {
            // A spot is treated as a small route whose points are its heading points. Requiring at
            // least one keeps the heading check below from passing with nothing to test.
            checkRoute<CarryChildPoint>(*spot, "CarryChildPoint", "unloading spot", context);
            checkHeading(route, *spot, arrival, context);
        }
    }
}

void checkBed(const DisableAndEnableTrransporttingBricks& bed, LoadContext& context) {
    requireSet(bed.transportBricksParent, bed,
               "DisableAndEnableTrransporttingBricks.transportBricksParent", context);
    const std::size_t children = bed.transportBricksParent->childCount();
    // The counts are unsigned, so an empty bed is handled apart; 0 - 1 would wrap to a huge
    // number. Five children give four used entries, the same rule as usedEntries().
    const std::size_t used = children > 0 ? children - 1 : 0;
    context.at(bed.object(), "DisableAndEnableTrransporttingBricks._transformBricksChilds");
    if (bed._transformBricksChilds.size() < used)
        context.fail("lists " + count(bed._transformBricksChilds.size(), "bed bricks") + " but " +
                     quoted(*bed.transportBricksParent) + " has " + count(children, "children") +
                     "; list at least " + std::to_string(used) + " (one fewer than its children)");
    // Entries past the used ones must be set too, since a child added to the bed later would bring
    // them into use.
    for (const Ref<SceneObject>& brick : bed._transformBricksChilds)
        if (!brick) context.fail("holds an empty entry; every entry must be a bed brick");
}

// Called from checkTruck with the truck that owns the link, so both directions are compared: the
// truck names the pool and the pool must name that same truck. All three references are required
// first because the tests below follow them.
void checkPool(const ObjectPooler& pool, const TruckCarryStateManager& truck,
               LoadContext& context) {
    requireSet(pool.carryStateManager, pool, "ObjectPooler.carryStateManager", context);
    requireSet(pool._pooledObject, pool, "ObjectPooler._pooledObject", context);
    requireSet(pool._brickPoolingPoint, pool, "ObjectPooler._brickPoolingPoint", context);
    context.at(pool.object(), "ObjectPooler.carryStateManager");
    // Compares identity, so a pool naming another truck fails even if the two are set up alike.
    if (pool.carryStateManager.get() != &truck)
        context.fail("is the pool of " + quoted(truck.object()) + " but names " +
                     quoted(pool.carryStateManager->object()) + "; a pool serves its own truck");
    context.setField("ObjectPooler._pooledObject");
    if (!pool._pooledObject->getComponent<PollingBrick>())
        context.fail("the flying brick " + quoted(*pool._pooledObject) +
                     " has no PollingBrick; add one to it");
}

void checkTruck(const TruckCarryStateManager& truck, LoadContext& context) {
    requireSet(truck._firstMoving, truck, "TruckCarryStateManager._firstMoving", context);
    requireSet(truck._cityPointParent, truck, "TruckCarryStateManager._cityPointParent", context);
    requireSet(truck._blackFirstMoving, truck, "TruckCarryStateManager._blackFirstMoving", context);
    requireSet(truck._whiteTurnBack, truck, "TruckCarryStateManager._whiteTurnBack", context);
    requireSet(truck._generalDigging, truck, "TruckCarryStateManager._generalDigging", context);
    requireSet(truck._disableAndEnableeTransportBrricks, truck,
               "TruckCarryStateManager._disableAndEnableeTransportBrricks", context);
    requireSet(truck._pooler, truck, "TruckCarryStateManager._pooler", context);
    // Comes after the pooler reference is required, because it is dereferenced here.
    checkPool(*truck._pooler, truck, context);
}

// The strictest truck decides: with arrival distances 1 and 0.5, headings are tested against 0.5,
// so a line that passes serves both. Without trucks the result is infinity, and any finite
// distance then passes the heading test.
float smallestArrival(LoadContext& context) {
    float smallest = std::numeric_limits<float>::infinity();
    forEach<TruckCarryStateManager>(context, [&](TruckCarryStateManager& truck) {
        smallest = std::min(smallest, truck.Incapsulate_DistanceThreeShold());
    });
    return smallest;
}

}  // namespace

// The scene argument is unused; objects are reached through the context.
void checkCarryingScene(Scene&, LoadContext& context) {
    forEach<TruckCarryFirstMoving>(
        context, [&](TruckCarryFirstMoving& approach) { checkApproach(approach, context); });
    forEach<CarryGeneralDiggingPoint>(
        context, [&](CarryGeneralDiggingPoint& loading) { checkLoadingPlaces(loading, context); });
    // Worked out once, ahead of the building passes, since heading points are shared by the trucks
    // and not tied to one.
    const float arrival = smallestArrival(context);
    forEach<BlackFirstMovingPoints>(context, [&](BlackFirstMovingPoints& holder) {
        checkBuildingRoutes(holder, "BlackFirstMovingPoints", "black route", arrival, true,
                            context);
    });
    forEach<WhitePointTurnBack>(context, [&](WhitePointTurnBack& holder) {
        checkBuildingRoutes(holder, "WhitePointTurnBack", "white route", arrival, false, context);
    });
    forEach<DisableAndEnableTrransporttingBricks>(
        context, [&](DisableAndEnableTrransporttingBricks& bed) { checkBed(bed, context); });
    forEach<TruckCarryStateManager>(
        context, [&](TruckCarryStateManager& truck) { checkTruck(truck, context); });
}

}  // namespace regolith
