// Reads the environment and the executable's own path (platform code may) to find the game's data.
#include "platform/asset_folder.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace regolith {

namespace {

constexpr std::string_view kDefaultDataDirs = "/usr/local/share:/usr/share";

std::filesystem::path runningExecutable() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

// A development build run from the folder it was built in reads the source tree it came from,
// even on a machine where an installed copy of the game sits on the data path: otherwise a
// developer would play (and test) the installed scenes instead of the ones being edited.
bool runsFromItsBuildFolder([[maybe_unused]] const std::filesystem::path& executable) {
#ifdef REGOLITH_BUILD_DIR
    const std::filesystem::path build =
        std::filesystem::path(REGOLITH_BUILD_DIR).lexically_normal();
    const auto relative = executable.lexically_normal().lexically_relative(build);
    return !relative.empty() && *relative.begin() != "..";
#else
    return false;
#endif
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
    if (runsFromItsBuildFolder(executable)) return firstAssetFolder({REGOLITH_ASSET_DIR});
    return firstAssetFolder(
        assetFolderCandidates(executable, std::getenv("XDG_DATA_DIRS"), REGOLITH_ASSET_DIR));
}

}  // namespace regolith
