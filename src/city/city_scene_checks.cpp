/*
 * Walks the loading scene and tests the rules its city must keep, so that the runtime code can
 * index children and follow references. checkCityScene takes the building controller first, going
 * from each listed building to its components and then to its city object template, and afterwards
 * compares the green points with that controller's list. Calls to context.at() set the place that
 * the following failures are reported against.
 */
#include "city/city_scene_checks.h"

#include <string>

#include "city/carry_build_index_point.h"
#include "city/city_building_controller.h"
#include "city/city_open_particle.h"
#include "city/city_point_parent.h"
#include "city/enabler_city_object.h"
#include "city/enabling_bricks.h"
#include "city/get_child_bricks_position.h"
#include "platform/load_context.h"
#include "platform/scene.h"

namespace regolith {
namespace {

std::string quoted(const SceneObject& object) {
    return "'" + Scene::pathOf(object) + "'";
}

// Templates are skipped, so only placed objects are checked. The dereference relies on
// forEachObjectWith<T> visiting only objects that carry a T.
template <class T>
void forEach(LoadContext& context, const auto& visit) {
    context.forEachObjectWith<T>([&](SceneObject& object) {
        if (!object.isTemplate()) visit(*object.getComponent<T>());
    });
}

void checkCityObject(const EnablerCityObject& enabler, const Ref<SceneObject>& model,
                     LoadContext& context) {
    context.at(enabler.object(), "EnablerCityObject.instantiateObject");
    // The checks rely on fail() not returning: the next statement follows model, and the last test
    // follows effect.
    if (!model) context.fail("must name the building's city object template, as \"@Name\"");
    const auto* effect = model->getComponent<CityOpenParticle>();
    if (!effect)
        context.fail("the city object " + quoted(*model) +
                     " has no CityOpenParticle; add one with its opening effect");
    if (!effect->SpawnParticle())
        context.fail("the CityOpenParticle of " + quoted(*model) +
                     " has no _spawnPartcile; set it to the city object's opening effect");
}

void checkBuilding(const SceneObject& building, LoadContext& context) {
    context.at(building);
    // With no bricks, PositionIndex() would raise completion at once (0 is past -1) and
    // PositioChild() would then ask for child 0, which does not exist.
    if (building.childCount() == 0)
        context.fail("building object has no building bricks; give it at least one child");
    const auto* bricks = building.getComponent<EnablingBricks>();
    const auto* enabler = building.getComponent<EnablerCityObject>();
    if (!bricks || !building.getComponent<GetChildBricksPosition>() || !enabler)
        context.fail(
            "a building object needs the components EnablingBricks, GetChildBricksPosition and "
            "EnablerCityObject; add the missing ones");
    context.at(building, "EnablerCityObject.enablingBricks");
    // Compares identity, not mere presence: a reference to another building's bricks would place
    // this city object when that other building is finished.
    if (enabler->FollowedBricks().get() != bricks)
        context.fail("must refer to the building's own EnablingBricks, on " + quoted(building));
    context.at(building, "EnablerCityObject.spawnPoint");
    // placeCityObject() dereferences the spawn point and the template directly, so both have to be
    // set by load time.
    if (!enabler->SpawnPoint()) context.fail("must name where the city object is placed");
    checkCityObject(*enabler, enabler->CityObjectTemplate(), context);
}

void checkBuildings(const CityBuildingController& city, LoadContext& context) {
    context.at(city.object(), "CityBuildingController._child");
    if (city.Child().empty())
        context.fail("lists no building objects; list them in building order");
    for (std::size_t i = 0; i < city.Child().size(); ++i) {
        const SceneObject* building = city.Child()[i].get();
        // The entry number counts from zero: an empty third entry is reported as entry 2.
        if (!building)
            context.fail("entry " + std::to_string(i) +
                         " is empty; every entry must be a building object");
        checkBuilding(*building, context);
    }
}

void checkGreenPoints(const CityPointParent& points, const CityBuildingController* city,
                      LoadContext& context) {
    const SceneObject& parent = points.object();
    context.at(parent);
    for (const SceneObject* point : parent.children()) {
        if (!point->getComponent<CarryBuildIndexPoint>())
            context.fail("green point " + quoted(*point) +
                         " has no CarryBuildIndexPoint; add one to it");
        if (point->childCount() == 0)
            context.fail("green point " + quoted(*point) +
                         " has no unloading spots; give it at least one child");
    }
    // CityPointParent takes its child count as the building count, so 5 points for 6 buildings
    // would complete the city at index 5 and leave the last building without a point. With no
    // controller there is no list to compare.
    if (city && parent.childCount() != city->Child().size())
        context.fail("has " + std::to_string(parent.childCount()) + " green points but " +
                     quoted(city->object()) + " lists " + std::to_string(city->Child().size()) +
                     " buildings; give every building its green point, in building order");
}

}  // namespace

void checkCityScene(Scene&, LoadContext& context) {
    const CityBuildingController* city = nullptr;
    // Controllers come before green points because this pass fills city, which the second pass
    // needs for the count comparison.
    forEach<CityBuildingController>(context, [&](const CityBuildingController& found) {
        if (city) {
            context.at(found.object());
            context.fail("is a second CityBuildingController; a scene has one city");
        }
        city = &found;
        checkBuildings(found, context);
    });
    forEach<CityPointParent>(
        context, [&](const CityPointParent& points) { checkGreenPoints(points, city, context); });
}

}  // namespace regolith
