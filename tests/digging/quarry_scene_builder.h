// Builds small quarry scenes for the tests: digging places of given row counts, an approach
// route, ground layers with their LayerController, and a digging truck. By default every point
// stands at the truck's start, so the truck "arrives" in every frame and steps through its route
// one point per frame; a spacing spreads the points out for tests that look at the driving.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "digging/digging_test_engine.h"
#include "platform/field_codec.h"

namespace regolith {

struct QuarryLayout {
    std::vector<int> rowsPerPlace{3, 8};
    int pointsPerRow = 3;
    float pointSpacing = 0;  // along X within a row; rows and places follow along Z
    int approachPoints = 1;
    float approachSpacing = 0;  // along Z from the truck's start
    bool truck = true;
    bool layerController = true;
    bool startSecondState = false;
    int groundLayers = -1;  // -1: one per place
    bool groundLayersActive = false;
};

inline Json vec(float x, float y, float z) {
    return Json::array({x, y, z});
}

inline Json buildQuarry(const QuarryLayout& layout) {
    Json objects = Json::array();
    Json places = Json::array();
    Json placePaths = Json::array();
    float z = 0;
    for (std::size_t k = 0; k < layout.rowsPerPlace.size(); ++k) {
        Json rows = Json::array();
        for (int r = 0; r < layout.rowsPerPlace[k]; ++r) {
            Json points = Json::array();
            for (int p = 0; p < layout.pointsPerRow; ++p)
                points.push_back({{"name", "P" + std::to_string(p)},
                                  {"position", vec(layout.pointSpacing * p, 0, z)}});
            rows.push_back({{"name", "Row" + std::to_string(r)},
                            {"components", {{{"type", "DiggingPlaceChildPoint"}}}},
                            {"children", points}});
            z += layout.pointSpacing;
        }
        const std::string name = "Place" + std::to_string(k);
        places.push_back(
            {{"name", name},
             {"components",
              {{{"type", "DiggingPlaceParentWayPoints"}, {"generalDiggingParent", "Digging"}}}},
             {"children", rows}});
        placePaths.push_back("Places/" + name);
    }
    objects.push_back(
        {{"name", "Digging"},
         {"components", {{{"type", "GeneralDiggingParent"}, {"child", placePaths}}}}});
    objects.push_back({{"name", "Places"}, {"children", places}});

    const int groundCount = layout.groundLayers < 0 ? static_cast<int>(layout.rowsPerPlace.size())
                                                    : layout.groundLayers;
    Json ground = Json::array();
    Json groundPaths = Json::array();
    for (int i = 0; i < groundCount; ++i) {
        ground.push_back(
            {{"name", "Layer" + std::to_string(i)}, {"active", layout.groundLayersActive}});
        groundPaths.push_back("Ground/Layer" + std::to_string(i));
    }
    objects.push_back({{"name", "Ground"}, {"children", ground}});
    if (layout.layerController)
        objects.push_back({{"name", "Layers"},
                           {"components",
                            {{{"type", "LayerController"},
                              {"generalDigging", "Digging"},
                              {"_childObject", groundPaths}}}}});

    Json approach = Json::array();
    Json approachPaths = Json::array();
    for (int i = 0; i < layout.approachPoints; ++i) {
        approach.push_back({{"name", "A" + std::to_string(i)},
                            {"position", vec(0, 0, layout.approachSpacing * (i + 1))}});
        approachPaths.push_back("Approach/A" + std::to_string(i));
    }
    objects.push_back(
        {{"name", "Approach"},
         {"components", {{{"type", "DigFirstChildPoint"}, {"_child", approachPaths}}}},
         {"children", approach}});

    if (layout.truck)
        objects.push_back({{"name", "Truck"},
                           {"tag", "DigTruck"},
                           {"components",
                            {{{"type", "WayPoints"}, {"_child", "Approach"}},
                             {{"type", "TruckDigParticles"}},
                             {{"type", "TruckDigStateManager"},
                              {"_waypoints", "Truck"},
                              {"generalDigging", "Digging"},
                              {"startSecondState", layout.startSecondState}}}}});
    return Json{{"objects", objects}};
}

// The object list of a built quarry, by the names buildQuarry gives.
inline Json& quarryObject(Json& scene, const std::string& name) {
    for (Json& object : scene["objects"])
        if (object["name"] == name) return object;
    throw std::out_of_range("no object " + name);
}

// A built quarry, loaded as the scene "Quarry", with stored settings given beforehand.
struct QuarryRun {
    explicit QuarryRun(const Json& scene, int storedLayer = 0,
                       const std::function<void(StoredSettings&)>& store = {}) {
        if (storedLayer != 0) game.settings().setInt("ParentLayerIndex", storedLayer);
        if (store) store(game.settings());
        game.loadJson("Quarry", scene.dump(1));
    }
    DiggingTestEngine& operator*() { return game; }
    DiggingTestEngine* operator->() { return &game; }

    DiggingTestEngine game;
};

}  // namespace regolith
