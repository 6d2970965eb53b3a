// The scenes the build holds, by name. Scenes are loaded by name only: a name that is not in the
// catalogue, or that holds a path separator, is refused before any file is touched.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace regolith {

class SceneCatalog {
  public:
    SceneCatalog() = default;
    // Every "<name>.json" in the folder is a scene.
    static SceneCatalog fromFolder(const std::filesystem::path& folder);

    std::filesystem::path fileFor(std::string_view name) const;  // throws SceneLoadError
    bool contains(std::string_view name) const;
    const std::vector<std::string>& names() const { return names_; }
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
    std::vector<std::string> names_;
};

}  // namespace regolith
