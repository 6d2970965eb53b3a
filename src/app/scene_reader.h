// Reads the running game the way a state dump does (docs/scenarios.md): registered fields of a
// component on an object, the game's static values and label texts. Never changes anything, so a
// balancing run plays exactly the game a person plays.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace regolith {

class Engine;
class SceneObject;

class SceneReader {
  public:
    explicit SceneReader(const Engine& engine) : engine_(engine) {}

    // Null when the scene has no such object (or no scene is loaded).
    SceneObject* find(std::string_view path) const;
    // The field as a dump writes it; null JSON when the object, component or field is missing.
    nlohmann::json field(const SceneObject* object, std::string_view type,
                         std::string_view name) const;
    nlohmann::json field(std::string_view path, std::string_view type, std::string_view name) const;
    double number(std::string_view path, std::string_view type, std::string_view name) const;
    double staticNumber(std::string_view name) const;
    // Every object of the scene (templates left out) holding a component of the type.
    std::vector<SceneObject*> objectsWith(std::string_view type) const;
    // The text of the first label on the object or under it, as the player reads it; NaN when
    // there is none or it shows no number.
    double labelNumber(const SceneObject* object) const;

  private:
    const Engine& engine_;
};

}  // namespace regolith
