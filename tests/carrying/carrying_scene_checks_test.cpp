// A scene whose carrying routes or trucks break their limits is refused at load, with a message
// that names the object and says what to change.
#include <gtest/gtest.h>

#include "carrying/carry_site_builder.h"

namespace regolith {
namespace {

// One way to break a site. Where the options in `site` already break a limit, `spoil` stays empty;
// otherwise it edits the built scene. `message` is only a part of the expected text.
struct BadSite {
    const char* name;
    CarrySite site;
    std::function<void(Json&)> spoil;
    const char* message;
};

// Returns a reference into the scene, so callers change the component in place. The first
// component of the type wins.
Json& truckComponent(Json& scene, const std::string& type) {
    for (Json& each : siteObject(scene, "Truck0")["components"])
        if (each["type"] == type) return each;
    // Spoiling happens outside the try block below, so a mistyped component name ends the test
    // with this error and is not taken for a refused scene.
    throw std::out_of_range(type);
}

TEST(CarryingSceneChecks, ARouteOrTruckOutOfItsLimitsIsRefusedNamingIt) {
    const std::vector<BadSite> cases{
        {"approach of three points", {.approachPoints = 3}, {}, "object 'Approach'"},
        {"a layer without a loading place",
         {.quarryPlaces = 2},
         [](Json& scene) { siteObject(scene, "Loading")["components"][0]["child"].erase(1); },
         "lists 1 loading places but 'Digging' has 2 digging layers"},
        {"fewer red routes than take turns",
         {.redRoutes = 7},
         {},
         "'Loading/Place0' has 7 red routes but isIndexEqual is 8"},
        {"a red route without points",
         {},
         [](Json& scene) {
             // Children are picked by position: the first loading place, then its third red route,
             // which the message calls Red2.
             siteObject(scene, "Loading")["children"][0]["children"][2].erase("children");
         },
         "red route 'Loading/Place0/Red2' has no points"},
        {"a black route missing",
         {.buildingBricks = {3, 3}},
         [](Json& scene) { siteObject(scene, "Black")["children"].erase(1); },
         "has 1 black routes but 'Green' has 2 green points"},
        {"a white route without its component",
         {},
         [](Json& scene) { siteObject(scene, "White")["children"][0].erase("components"); },
         "white route 'White/White0' has no CarryChildPoint"},
        {"a spot without a heading point",
         {},
         [](Json& scene) {
             siteObject(scene, "Green")["children"][0]["children"][1].erase("children");
         },
         "unloading spot 'Green/Green0/Spot1' has no points"},
        {"a heading point that leads past the spot",
         {},
         [](Json& scene) {
             // The heading point is put well to the side of the spot, so that the drive towards it
             // misses the spot by more than the 0.7 quoted in the message.
             siteObject(scene, "Green")["children"][0]["children"][0]["position"] = at(0, 0, 5);
             siteObject(scene, "Green")["children"][0]["children"][0]["children"][0]["position"] =
                 at(5, 0, -5);
         },
         "never comes within 0.700000 of its unloading spot 'Green/Green0/Spot0'"},
        {"a truck without its pool",
         {},
         [](Json& scene) { truckComponent(scene, "TruckCarryStateManager")["_pooler"] = nullptr; },
         "field 'TruckCarryStateManager._pooler': must refer to an object of the scene"},
        {"a pool serving another truck",
         {.trucks = 2},
         [](Json& scene) { truckComponent(scene, "ObjectPooler")["carryStateManager"] = "Truck1"; },
         "is the pool of 'Truck0' but names 'Truck1'"},
        {"a bed list shorter than its bricks",
         {},
         [](Json& scene) {
             Json& list = truckComponent(
                 scene, "DisableAndEnableTrransporttingBricks")["_transformBricksChilds"];
             // The list starts with eleven entries. One erased would leave ten, which is still
             // allowed, so it takes two to get to the nine in the message.
             list.erase(0);
             list.erase(0);
         },
         "lists 9 bed bricks but 'Truck0/Bed' has 11 children; list at least 10"},
        {"a flying brick without its component",
         {},
         [](Json& scene) { scene["templates"].back().erase("components"); },
         "the flying brick '@FlyingBrick' has no PollingBrick"},
    };
    for (const BadSite& bad : cases) {
        SCOPED_TRACE(bad.name);
        // Each case gets a scene and an engine of its own, so one case's damage cannot cause the
        // refusal of the next.
        Json scene = buildSite(bad.site);
        // Calling an empty std::function throws, hence the check for the cases that need no edit.
        if (bad.spoil) bad.spoil(scene);
        CarryingTestEngine game;
        try {
            game.loadJson("Site", scene.dump(1));
            // Reached only when the load did not throw. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& refused) {
            EXPECT_NE(std::string(refused.what()).find(bad.message), std::string::npos)
                << refused.what();
        }
    }
}

// The counterpart to the refusals: a site with two layers, two buildings and two trucks must load,
// or the checks would be too strict. The few frames also let its components start and run.
TEST(CarryingSceneChecks, TheBuiltSitePasses) {
    SiteRun game(buildSite({.quarryPlaces = 2, .buildingBricks = {3, 3}, .trucks = 2}));
    game->step(5);
}

}  // namespace
}  // namespace regolith
