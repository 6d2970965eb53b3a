// Reads the environment and the executable's own path (platform code may) to find the game's data.
#include "platform/asset_folder.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>

// The browser build has no build folder to run from.
#ifndef REGOLITH_BUILD_DIR
#define REGOLITH_BUILD_DIR ""
#endif

namespace regolith {

namespace {

constexpr std::string_view kDefaultDataDirs = "/usr/local/share:/usr/share";

std::filesystem::path runningExecutable() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

}  // namespace

std::vector<std::filesystem::path> assetFolderCandidates(const std::filesystem::path& executable,
                                                         const char* xdgDataDirs,
                                                         const std::filesystem::path& sourceTree) {
    std::vector<std::filesystem::path> candidates;
    auto add = [&](const std::filesystem::path& folder) {
        auto normal = folder.lexically_normal();
        for (const auto& seen : candidates)
            if (seen == normal) return;
        candidates.push_back(normal);
    };
    if (!executable.empty() && executable.has_parent_path())
        add(executable.parent_path() / ".." / "share" / "regolith");
    // An empty variable counts as unset, as XDG asks.
    std::string_view dirs = xdgDataDirs != nullptr && *xdgDataDirs != '\0'
                                ? std::string_view(xdgDataDirs)
                                : kDefaultDataDirs;
    while (!dirs.empty()) {
        auto colon = dirs.find(':');
        std::filesystem::path entry(dirs.substr(0, colon));
        if (entry.is_absolute()) add(entry / "regolith");
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    }
    if (!sourceTree.empty()) add(sourceTree);
    return candidates;
}

std::filesystem::path firstAssetFolder(const std::vector<std::filesystem::path>& candidates) {
    std::string looked;
    for (const auto& folder : candidates) {
        std::error_code error;
        if (std::filesystem::is_directory(folder / "scenes", error)) return folder;
        looked += "\n  " + folder.string();
    }
    throw AssetFolderMissing(
        "the game's data (a folder with scenes/) is in none of these places:" + looked +
        "\nreinstall the game, or set XDG_DATA_DIRS to the share/ folder it was installed under");
}

std::filesystem::path findAssetFolder() {
    const std::filesystem::path executable = runningExecutable();
    // Only a binary still in its build folder reads the source tree, and before anything else:
    // an installed copy of the game must not stand in for the data being worked on, and an
    // installed binary that read the source tree would hide a broken install where it was built.
    const std::filesystem::path buildFolder(REGOLITH_BUILD_DIR);
    const auto buildEnd =
        std::mismatch(buildFolder.begin(), buildFolder.end(), executable.begin(), executable.end())
            .first;
    const bool inBuildFolder = !buildFolder.empty() && buildEnd == buildFolder.end();
    std::error_code error;
    const std::filesystem::path sourceTree(REGOLITH_ASSET_DIR);
    if (inBuildFolder && std::filesystem::is_directory(sourceTree / "scenes", error))
        return sourceTree;
    return firstAssetFolder(assetFolderCandidates(executable, std::getenv("XDG_DATA_DIRS"),
                                                  inBuildFolder ? sourceTree : ""));
}

}  // namespace regolith
