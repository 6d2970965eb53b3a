// Builds scenes from their JSON files (docs/scene-format.md).
// A scene is built completely, references resolved and checks passed, before it goes live; a
// failure throws SceneLoadError and leaves nothing of the half-built scene behind.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/scene_value.h"

namespace regolith {

// A scene file and the part files it names, read and parsed (on the loader's thread for a
// background load). Only readFile() fills `parts`, from the scene's own "parts" list.
struct SceneSource {
    struct File {
        std::string name;
        SceneDocument document;
    };
    File scene;
    std::vector<File> parts;
};

class SceneLoader {
  public:
    // Reads and parses the scene file and its parts (parts/<name>.json beside it); throws
    // SceneLoadError naming the file that cannot be read, parsed, or nests too deep.
    static SceneSource readFile(const std::filesystem::path& file);
    // Uses up `source`: each file's parse is let go once its objects are built.
    static std::unique_ptr<Scene> build(Engine& engine, const std::string& name,
                                        const std::filesystem::path& file, SceneSource&& source);
    // A scene document given directly (tests, fixtures): it may not name parts.
    static std::unique_ptr<Scene> build(Engine& engine, const std::string& name,
                                        const std::filesystem::path& file,
                                        const nlohmann::json& document);
    // Sets an object's own active flag without running any step: for objects being built.
    static void setActiveFlag(SceneObject& object, bool active) { object.activeSelf_ = active; }
    // Room for the children an object being built will have, known from its description.
    static void reserveChildren(SceneObject& object, std::size_t count) {
        object.more_->children.reserve(count);
    }
    // The same for its components: one allocation instead of one per doubling.
    static void reserveComponents(SceneObject& object, std::size_t count) {
        object.more_->components.reserve(count);
    }
};

}  // namespace regolith
