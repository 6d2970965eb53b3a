// A city scene that breaks one of the limits the city relies on is refused at load, with a message
// that names the object and says what to change.
#include <gtest/gtest.h>

#include "city_scene_builder.h"

namespace regolith {
namespace {

// Breaks a sound two-building scene in one way per table entry and expects the load to throw. The
// entry's breakIt edits the JSON in place, which is why object(), component() and building()
// return references into the scene. The text of the exception is then searched for the entry's
// message.
Json& object(Json& scene, const std::string& name) {
    for (Json& found : scene["objects"])
        if (found["name"] == name) return found;
    throw std::out_of_range(name);
}

Json& component(Json& owner, const std::string& type) {
    for (Json& found : owner["components"])
        if (found["type"] == type) return found;
    throw std::out_of_range(type);
}

// One way to spoil the scene; message is a piece of the expected error, not its whole text.
struct BrokenCity {
    const char* name;
    std::function<void(Json&)> breakIt;
    std::string message;
};

class CitySceneChecks : public testing::TestWithParam<BrokenCity> {};

TEST_P(CitySceneChecks, AreRefusedWithTheObjectNamed) {
    Json scene = buildCity({.bricks = {2, 2}});
    // Runs outside the try block, so an out_of_range from a mistyped name in a lookup fails the
    // test instead of passing for a refusal.
    GetParam().breakIt(scene);
    CityTestEngine game;
    try {
        game.loadJson("City", scene.dump());
        // Reached only if the load accepts the broken scene; FAIL records the failure and returns,
        // so the catch is not entered.
        FAIL() << "loaded";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
    }
}

Json& building(Json& scene, int i) {
    return object(scene, "Buildings")["children"][i];
}

INSTANTIATE_TEST_SUITE_P(
    Table, CitySceneChecks,
    testing::Values(
        BrokenCity{"BuildingWithoutBricks",
                   [](Json& s) { building(s, 1)["children"] = Json::array(); },
                   "object 'Buildings/B1': building object has no building bricks"},
        BrokenCity{"BuildingWithoutItsThreeComponents",
                   [](Json& s) { building(s, 0)["components"].erase(0); },
                   "object 'Buildings/B0': a building object needs the components"},
        BrokenCity{"EnablerFollowingAnotherBuilding",
                   [](Json& s) {
                       // B1 exists and has an EnablingBricks of its own, so the reference can be
                       // resolved and only its owner is wrong.
                       component(building(s, 0), "EnablerCityObject")["enablingBricks"] =
                           "Buildings/B1";
                   },
                   "field 'EnablerCityObject.enablingBricks': must refer to the building's own"},
        BrokenCity{"TemplateWithoutItsEffect",
                   [](Json& s) { s["templates"][1]["components"][0].erase("_spawnPartcile"); },
                   "has no _spawnPartcile"},
        BrokenCity{"TemplateWithoutCityOpenParticle",
                   [](Json& s) { s["templates"][0]["components"] = Json::array(); },
                   "has no CityOpenParticle"},
        BrokenCity{"GreenPointWithoutSpots",
                   [](Json& s) { object(s, "Points")["children"][1]["children"] = Json::array(); },
                   "green point 'Points/G1' has no unloading spots"},
        BrokenCity{
            "GreenPointWithoutItsComponent",
            [](Json& s) { object(s, "Points")["children"][0]["components"] = Json::array(); },
            "green point 'Points/G0' has no CarryBuildIndexPoint"},
        BrokenCity{"FewerGreenPointsThanBuildings",
                   [](Json& s) { object(s, "Points")["children"].erase(1); },
                   "has 1 green points but 'City' lists 2 buildings"},
        BrokenCity{"EmptyBuildingList",
                   [](Json& s) {
                       // The two green points stay, so their number no longer matches the
                       // buildings either; the expected message is still the one about the empty
                       // list.
                       component(object(s, "City"), "CityBuildingController")["_child"] =
                           Json::array();
                   },
                   "lists no building objects"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace regolith
