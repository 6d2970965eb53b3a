// Builds small carrying sites for the tests: a quarry of digging places (without a digging truck),
// the approach route, loading places with red routes, one black and one white route, green point
// and building per building (with its city object), and carrying trucks with their bed, effects and
// brick pool. By default every point stands at the trucks' start, so a truck "arrives" in every
// frame and steps through its routes one point per frame; tests that look at the driving place
// points themselves.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "carrying/carrying_test_engine.h"
#include "platform/field_codec.h"

namespace regolith {

// Tests set the fields they care about by designated initializers, which must come in declaration
// order, so moving a field can break their calls. The defaults give one truck, one building of
// three bricks and one loading place.
struct CarrySite {
    int quarryPlaces = 1;
    // Place 3 is where a truck leaves the approach, and a scene with fewer points is refused at
    // load.
    int approachPoints = 4;
    bool approachLoops = true;
    bool approachForward = true;
    int redRoutes = 8;  // per loading place
    int redPoints = 3;
    // How many of the red routes take turns before the first comes round again: 10 routes with 8
    // here are handed out as 0 to 7, then 0, 1.
    int isIndexEqual = 8;
    // The length of this list also sets the number of green points and of black and white routes:
    // {300, 300} gives two of each.
    std::vector<int> buildingBricks{3};  // one building each
    int spots = 2;                       // per green point
    int blackPoints = 2;
    int whitePoints = 2;
    int trucks = 1;
    bool canMove = true;
    int poolSize = 5;
    int bedBricks = 11;  // children of the bed parent
    int storedBuilding = 0;
};

inline Json at(float x, float y, float z) {
    return Json::array({x, y, z});
}

// The objects get a name and nothing else; with no position given they share the trucks' place.
// Tests build paths from the names: prefix "A" and count 4 make A0 to A3, found as "Approach/A3".
inline Json points(const std::string& prefix, int count) {
    // An explicit array, because a default Json is null and a count of 0 must still give a list.
    Json list = Json::array();
    for (int i = 0; i < count; ++i) list.push_back({{"name", prefix + std::to_string(i)}});
    return list;
}

inline Json component(const std::string& type, Json fields = Json::object()) {
    fields["type"] = type;
    return fields;
}

// Two top-level objects: Digging with the component that holds the current layer index, and
// DigPlaces with the places themselves. They are tied by path, so the names here must agree with
// the paths in the child list.
inline Json quarryObjects(int places) {
    Json objects = Json::array();
    Json placeObjects = Json::array();
    Json placePaths = Json::array();
    for (int k = 0; k < places; ++k) {
        Json rows = Json::array();
        for (int r = 0; r < 8; ++r)
            rows.push_back({{"name", "Row" + std::to_string(r)},
                            {"components", {component("DiggingPlaceChildPoint")}},
                            {"children", points("P", 1)}});
        placeObjects.push_back(
            {{"name", "Dig" + std::to_string(k)},
             {"components",
              {component("DiggingPlaceParentWayPoints", {{"generalDiggingParent", "Digging"}})}},
             {"children", rows}});
        placePaths.push_back("DigPlaces/Dig" + std::to_string(k));
    }
    objects.push_back(
        {{"name", "Digging"},
         {"components", {component("GeneralDiggingParent", {{"child", placePaths}})}}});
    objects.push_back({{"name", "DigPlaces"}, {"children", placeObjects}});
    return objects;
}

// The truck's own components refer to one another by the truck's name, and to the routes by the
// names of the holders that buildSite makes. All trucks share those holders, while bed, release
// point, effects and pool are each truck's own.
inline Json truckObject(const CarrySite& site, int t) {
    const std::string name = "Truck" + std::to_string(t);
    Json bed = Json::array();
    Json bedPaths = Json::array();
    for (int b = 0; b < site.bedBricks; ++b) {
        bed.push_back({{"name", "B" + std::to_string(b)}});
        bedPaths.push_back(name + "/Bed/B" + std::to_string(b));
    }
    // A braced list made up of pairs that begin with a string turns into an object, other lists
    // into an array; one brace more or less can change the shape of the scene without a compile
    // error.
    return {{"name", name},
            {"components",
             {component("TruckCarryStateManager", {{"_firstMoving", "Approach"},
                                                   {"_cityPointParent", "Green"},
                                                   {"_blackFirstMoving", "Black"},
                                                   {"_whiteTurnBack", "White"},
                                                   {"_generalDigging", "Loading"},
                                                   {"isCanMove", site.canMove},
                                                   {"_disableAndEnableeTransportBrricks", name},
                                                   {"_pooler", name}}),
              component(
                  "DisableAndEnableTrransporttingBricks",
                  {{"transportBricksParent", name + "/Bed"}, {"_transformBricksChilds", bedPaths}}),
              component("TruckCarryParticless",
                        {{"nitroOne", name + "/Nitro"}, {"smokeParticleFirst", name + "/Smoke"}}),
              component("ObjectPooler", {{"carryStateManager", name},
                                         {"_pooledObject", "@FlyingBrick"},
                                         {"_brickPoolingPoint", name + "/Release"},
                                         {"_pooledAmount", site.poolSize}}),
              component("ContactVolume")}},
            {"children",
             {{{"name", "Bed"}, {"children", bed}},
              {{"name", "Release"}},
              {{"name", "Nitro"},
               {"components", {component("ParticleEffect", {{"playOnAwake", false}})}}},
              {{"name", "Smoke"},
               {"components", {component("ParticleEffect", {{"playOnAwake", false}})}}}}}};
}

// Puts the scene together as JSON without loading it, so a test can still change it before handing
// it to SiteRun. Entry i of buildingBricks makes the green point, the black and white route, the
// building and the city template with number i, so the lists stay parallel.
inline Json buildSite(const CarrySite& site) {
    Json objects = quarryObjects(site.quarryPlaces);

    objects.push_back(
        {{"name", "Approach"},
         {"components",
          {component("TruckCarryFirstMoving", {{"_canLoop", site.approachLoops},
                                               {"_isMovingForward", site.approachForward}})}},
         {"children", points("A", site.approachPoints)}});

    Json places = Json::array();
    Json placePaths = Json::array();
    for (int k = 0; k < site.quarryPlaces; ++k) {
        Json routes = Json::array();
        for (int r = 0; r < site.redRoutes; ++r)
            routes.push_back({{"name", "Red" + std::to_string(r)},
                              {"components", {component("RedChildPoint")}},
                              {"children", points("R", site.redPoints)}});
        places.push_back(
            {{"name", "Place" + std::to_string(k)},
             {"components", {component("CarryParentPoint", {{"isIndexEqual", site.isIndexEqual}})}},
             {"children", routes}});
        // The position in this list is what the layer index picks: with index 1 the trucks load at
        // Loading/Place1, so it must run parallel to the digging places.
        placePaths.push_back("Loading/Place" + std::to_string(k));
    }
    objects.push_back({{"name", "Loading"},
                       {"components",
                        {component("CarryGeneralDiggingPoint",
                                   {{"_generalDigging", "Digging"}, {"child", placePaths}})}},
                       {"children", places}});

    Json black = Json::array();
    Json white = Json::array();
    Json green = Json::array();
    Json buildings = Json::array();
    Json buildingPaths = Json::array();
    Json cityObjects = Json::array();
    for (std::size_t i = 0; i < site.buildingBricks.size(); ++i) {
        const std::string n = std::to_string(i);
        // Black and white routes use the same component and differ in the flag set here and in the
        // holder above them.
        black.push_back({{"name", "Black" + n},
                         {"components", {component("CarryChildPoint", {{"blacBody", true}})}},
                         {"children", points("K", site.blackPoints)}});
        white.push_back({{"name", "White" + n},
                         {"components", {component("CarryChildPoint", {{"whiteBody", true}})}},
                         {"children", points("W", site.whitePoints)}});
        Json spots = Json::array();
        for (int s = 0; s < site.spots; ++s)
            spots.push_back({{"name", "Spot" + std::to_string(s)},
                             {"components", {component("CarryChildPoint")}},
                             {"children", points("H", 1)}});
        green.push_back({{"name", "Green" + n},
                         {"components", {component("CarryBuildIndexPoint")}},
                         {"children", spots}});
        // Bricks start inactive, as does their building, and are stacked half a unit apart: brick
        // 2 gets the height 0.5 * 2 = 1.
        Json bricks = Json::array();
        for (int b = 0; b < site.buildingBricks[i]; ++b)
            bricks.push_back({{"name", "Brick" + std::to_string(b)},
                              {"active", false},
                              {"position", at(0, 0.5f * static_cast<float>(b), 0)}});
        // The building names itself as the enabling source and as the spawn point; the "@" refers
        // to an entry in the templates list, here City0 for building 0.
        buildings.push_back(
            {{"name", "Building" + n},
             {"active", false},
             {"components",
              {component("EnablingBricks"), component("GetChildBricksPosition"),
               component("EnablerCityObject", {{"enablingBricks", "Buildings/Building" + n},
                                               {"instantiateObject", "@City" + n},
                                               {"spawnPoint", "Buildings/Building" + n}})}},
             {"children", bricks}});
        buildingPaths.push_back("Buildings/Building" + n);
        // Collected apart from the buildings because these go into the templates and not into the
        // scene's objects. In "~/Effect" the path starts at the template itself, whose child
        // Effect is given below.
        cityObjects.push_back(
            {{"name", "City" + n},
             {"components", {component("CityOpenParticle", {{"_spawnPartcile", "~/Effect"}})}},
             {"children",
              {{{"name", "Effect"},
                {"components", {component("ParticleEffect", {{"looping", false}})}}}}}});
    }
    objects.push_back({{"name", "Buildings"}, {"children", buildings}});
    objects.push_back(
        {{"name", "City"},
         {"components", {component("CityBuildingController", {{"_child", buildingPaths}})}}});
    objects.push_back(
        {{"name", "Green"}, {"components", {component("CityPointParent")}}, {"children", green}});
    objects.push_back(
        {{"name", "Black"},
         {"components", {component("BlackFirstMovingPoints", {{"pointParent", "Green"}})}},
         {"children", black}});
    objects.push_back(
        {{"name", "White"},
         {"components", {component("WhitePointTurnBack", {{"pointParent", "Green"}})}},
         {"children", white}});
    for (int t = 0; t < site.trucks; ++t) objects.push_back(truckObject(site, t));

    Json templates = cityObjects;
    templates.push_back(
        {{"name", "FlyingBrick"},
         {"components", {component("PollingBrick", {{"smoke", "~/Smoke"}})}},
         {"children",
          {{{"name", "Smoke"},
            {"components", {component("ParticleEffect", {{"playOnAwake", false}})}}}}}});
    return Json{{"objects", objects}, {"templates", templates}};
}

// The top-level object of a built site by name.
inline Json& siteObject(Json& scene, const std::string& name) {
    // The reference points into the scene, so edits through it change what is loaded later; adding
    // objects to the scene can invalidate it. Nested objects such as "Black/Black0" aren't found
    // this way.
    for (Json& object : scene["objects"])
        if (object["name"] == name) return object;
    throw std::out_of_range("no object " + name);
}

// A built site loaded as the scene "Site", with stored settings given beforehand.
struct SiteRun {
    // Settings go in before the load because the components take their starting index from them:
    // with storedBuilding 2 the black and white holders begin at route 2.
    explicit SiteRun(const Json& scene, int storedBuilding = 0,
                     const std::function<void(StoredSettings&)>& store = {}) {
        // 0 leaves the key unset instead of storing a zero.
        if (storedBuilding != 0) game.settings().setInt("generalIndex", storedBuilding);
        if (store) store(game.settings());
        game.loadJson("Site", scene.dump(1));
    }
    CarryingTestEngine& operator*() { return game; }
    CarryingTestEngine* operator->() { return &game; }

    CarryingTestEngine game;
};

}  // namespace regolith
