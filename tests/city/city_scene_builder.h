// Small city scenes for the tests: building objects with the given numbers of hidden bricks (each
// with its three components, its spawn point and its city object template with an opening
// effect), the controller listing them, a green point per building with the given number of
// unloading spots, the "city complete" panel and a brick layer. Loaded as the scene "City" on a
// headless engine with the city's registrations, stored settings given beforehand.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "city/city_building_controller.h"
#include "city/city_point_parent.h"
#include "city/city_registration.h"
#include "city/enabling_bricks.h"
#include "city/get_child_bricks_position.h"
#include "platform/engine_fixture.h"
#include "platform/field_codec.h"
#include "platform/scene_services_registration.h"

namespace regolith {

struct CityLayout {
    std::vector<int> bricks{3, 3, 3, 3, 3, 3};  // per building, in building order
    int spots = 2;                              // unloading spots of every green point
};

inline Json cityVec(float x, float y, float z) {
    return Json::array({x, y, z});
}

inline std::string buildingPath(int i) {
    return "Buildings/B" + std::to_string(i);
}

inline Json buildCity(const CityLayout& layout) {
    Json buildings = Json::array(), paths = Json::array(), spawns = Json::array();
    Json points = Json::array(), templates = Json::array();
    for (int i = 0; i < static_cast<int>(layout.bricks.size()); ++i) {
        const std::string name = "B" + std::to_string(i);
        Json bricks = Json::array();
        for (int k = 0; k < layout.bricks[static_cast<std::size_t>(i)]; ++k)
            bricks.push_back({{"name", "Brick" + std::to_string(k)},
                              {"active", false},
                              {"position", cityVec(0, static_cast<float>(k), 0)}});
        buildings.push_back({{"name", name},
                             {"position", cityVec(10.0f * static_cast<float>(i), 0, 0)},
                             {"components",
                              {{{"type", "GetChildBricksPosition"}},
                               {{"type", "EnablingBricks"}},
                               {{"type", "EnablerCityObject"},
                                {"enablingBricks", buildingPath(i)},
                                {"instantiateObject", "@City" + name},
                                {"spawnPoint", "Spawns/S" + std::to_string(i)}}}},
                             {"children", bricks}});
        paths.push_back(buildingPath(i));
        spawns.push_back({{"name", "S" + std::to_string(i)},
                          {"position", cityVec(10.0f * static_cast<float>(i), 0, 5)},
                          {"rotation", cityVec(0, 30, 10)}});
        Json spots = Json::array();
        for (int s = 0; s < layout.spots; ++s)
            spots.push_back(
                {{"name", "Spot" + std::to_string(s)}, {"children", {{{"name", "Heading"}}}}});
        points.push_back({{"name", "G" + std::to_string(i)},
                          {"components", {{{"type", "CarryBuildIndexPoint"}}}},
                          {"children", spots}});
        templates.push_back(
            {{"name", "City" + name},
             {"components", {{{"type", "CityOpenParticle"}, {"_spawnPartcile", "~/Effect"}}}},
             {"children",
              {{{"name", "Effect"},
                {"components", {{{"type", "ParticleEffect"}, {"looping", false}}}}}}}});
    }
    Json objects = Json::array();
    objects.push_back({{"name", "City"},
                       {"components", {{{"type", "CityBuildingController"}, {"_child", paths}}}}});
    objects.push_back({{"name", "Buildings"}, {"children", buildings}});
    objects.push_back({{"name", "Spawns"}, {"children", spawns}});
    objects.push_back({{"name", "Points"},
                       {"components", {{{"type", "CityPointParent"}}}},
                       {"children", points}});
    objects.push_back({{"name", "Panel"}, {"active", false}});
    objects.push_back(
        {{"name", "Celebration"},
         {"components",
          {{{"type", "CityCompletePanel"}, {"cityPointParent", "Points"}, {"panel", "Panel"}}}}});
    objects.push_back({{"name", "Layer"},
                       {"components", {{{"type", "BrickLayer"}, {"cityPointParent", "Points"}}}}});
    return Json{{"objects", objects}, {"templates", templates}};
}

class CityTestEngine : public TestEngine {
  public:
    CityTestEngine() {
        registerSceneServices(registry);
        registerCity(registry);
        registry.resetStatics();
    }
    ~CityTestEngine() override { registry.resetStatics(); }

    CityBuildingController& city() { return component<CityBuildingController>("City"); }
    CityPointParent& points() { return component<CityPointParent>("Points"); }
    GetChildBricksPosition& places(int building) {
        return component<GetChildBricksPosition>(buildingPath(building));
    }
    EnablingBricks& bricks(int building) {
        return component<EnablingBricks>(buildingPath(building));
    }
    int stored() { return settings().getInt("generalIndex"); }

    // Claims one place of a building as a flying brick does when it is sent.
    int claim(int building) {
        const int place = places(building).PositionIndex();
        places(building).PositioChild();
        return place;
    }
    // The clones of city object templates standing in the scene.
    std::vector<SceneObject*> cityObjects() {
        std::vector<SceneObject*> found;
        for (const auto& object : scene().objects())
            if (!object->isTemplate() && !object->parent() && !object->destroyed() &&
                object->name().rfind("CityB", 0) == 0)
                found.push_back(object);
        return found;
    }
};

// A built city loaded as the scene "City", with "generalIndex" stored beforehand when given.
struct CityRun {
    explicit CityRun(const CityLayout& layout = {}, std::optional<int> storedIndex = {}) {
        if (storedIndex) game.settings().setInt("generalIndex", *storedIndex);
        game.loadJson("City", buildCity(layout).dump(1));
    }
    CityTestEngine& operator*() { return game; }
    CityTestEngine* operator->() { return &game; }
    CityTestEngine game;
};

}  // namespace regolith
