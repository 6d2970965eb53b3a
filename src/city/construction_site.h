// ConstructionSite: what the player is shown of the city's progress, read from the city's list of
// buildings: the building being raised (the earliest still to be built),
// the one that opened last (the latest whose last brick is shown), a building's name and how many
// of its bricks are shown. The one place the HUD and the camera learn it from. Plain functions of
// the controller; listens to nothing, raises nothing.
#pragma once

#include <string>

namespace regolith {

class CityBuildingController;
class SceneObject;

class ConstructionSite {
  public:
    // Empty once every building stands.
    static const SceneObject* underConstruction(const CityBuildingController& city);
    // Empty when no building has opened in this run.
    static const SceneObject* lastOpened(const CityBuildingController& city);
    static std::string name(const SceneObject& building);  // "New building" when it has none
    static int bricksShown(const SceneObject& building);
    static int bricks(const SceneObject& building);
    static bool opened(const SceneObject& building);
};

}  // namespace regolith
