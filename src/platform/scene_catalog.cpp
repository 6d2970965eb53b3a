/*
 * Lists a folder's .json files once and answers later lookups from that sorted list, so a file
 * added afterwards stays unknown until fromFolder() runs again.
 */
#include "platform/scene_catalog.h"

#include <algorithm>

#include "platform/scene_load_error.h"

namespace regolith {

SceneCatalog SceneCatalog::fromFolder(const std::filesystem::path& folder) {
    SceneCatalog catalog;
    catalog.folder_ = folder;
    std::error_code error;
    // With an error code passed, a folder that cannot be opened gives an empty catalogue rather
    // than an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            catalog.names_.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified; sorting keeps names() and the message in fileFor() the same
    // from run to run.
    std::sort(catalog.names_.begin(), catalog.names_.end());
    return catalog;
}

bool SceneCatalog::contains(std::string_view name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

std::filesystem::path SceneCatalog::fileFor(std::string_view name) const {
    if (name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..")
        throw SceneLoadError("scene name '" + std::string(name) +
                             "' holds a path separator; scenes are loaded by name only");
    if (!contains(name)) {
        std::string known;
        for (const auto& each : names_) known += (known.empty() ? "" : ", ") + each;
        throw SceneLoadError("there is no scene named '" + std::string(name) + "' in " +
                             folder_.string() + " (known: " + known + ")");
    }
    // Only a listed stem gets here: "quarry" becomes quarry.json inside folder_.
    return folder_ / (std::string(name) + ".json");
}

}  // namespace regolith
