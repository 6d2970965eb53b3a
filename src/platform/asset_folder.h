// Where the game's data (scenes, sounds, fonts) is found at run time: an installed game keeps it
// in ../share/regolith beside its bin/ folder, a system one in $XDG_DATA_DIRS, and a binary still
// in its build folder reads the source tree's assets/ in place, first.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace regolith {

class AssetFolderMissing : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The places to look, best first. `xdgDataDirs` is the variable's value (null when unset: the
// XDG default /usr/local/share:/usr/share); relative entries are ignored, as XDG asks.
std::vector<std::filesystem::path> assetFolderCandidates(const std::filesystem::path& executable,
                                                         const char* xdgDataDirs,
                                                         const std::filesystem::path& sourceTree);

// The first candidate that holds a scenes/ folder. Throws AssetFolderMissing listing every place
// it looked.
std::filesystem::path firstAssetFolder(const std::vector<std::filesystem::path>& candidates);

// The running game's folder: for a binary still in its build folder the source tree it was built
// from; else the first candidate from its own executable and the environment.
std::filesystem::path findAssetFolder();

}  // namespace regolith
