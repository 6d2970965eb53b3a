// Where the player's data lives: the stored settings and the publisher SDK's event file.
// Follows the XDG base directory rules; a command-line flag may point elsewhere instead.
#pragma once

#include <filesystem>
#include <string>

namespace regolith {

// $XDG_DATA_HOME/regolith, else $HOME/.local/share/regolith; created when missing. When it cannot
// be created the path is still returned and the store reports it cannot save there.
std::filesystem::path defaultDataFolder();

// A folder as its player recognises it: inside the home folder, written from "~" ("~/.local/
// share/regolith"); anywhere else, or with no home folder, in full.
std::string folderForPlayer(const std::filesystem::path& folder, const std::filesystem::path& home);
std::string folderForPlayer(const std::filesystem::path& folder);  // this user's home

}  // namespace regolith
