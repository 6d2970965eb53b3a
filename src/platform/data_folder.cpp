// Reads the environment (platform code may) to find the player's data folder.
#include "platform/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace regolith {

namespace {

// XDG asks to ignore a relative XDG_DATA_HOME.
std::filesystem::path absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

// Empty when the user has none.
std::filesystem::path knownHomeFolder() {
    auto home = absoluteFromEnvironment("HOME");
    if (!home.empty()) return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return {};
}

std::filesystem::path homeFolder() {
    auto home = knownHomeFolder();
    return home.empty() ? std::filesystem::current_path() : home;
}

}  // namespace

std::filesystem::path defaultDataFolder() {
    auto dataHome = absoluteFromEnvironment("XDG_DATA_HOME");
    if (dataHome.empty()) dataHome = homeFolder() / ".local" / "share";
    const auto folder = dataHome / "regolith";
    std::error_code ignored;  // a folder that cannot be made shows up when the store opens
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

}  // namespace regolith

namespace regolith {

// Compared part by part, so that "/home/ann" is not taken for the home of "/home/anna".
std::string folderForPlayer(const std::filesystem::path& folder,
                            const std::filesystem::path& home) {
    const std::filesystem::path cleanHome = home.lexically_normal();
    if (home.empty() || !folder.is_absolute() || cleanHome == cleanHome.root_path())
        return folder.string();
    const std::filesystem::path inside = folder.lexically_normal().lexically_relative(cleanHome);
    if (inside.empty() || *inside.begin() == "..") return folder.string();
    if (inside == ".") return "~";
    return (std::filesystem::path("~") / inside).string();
}

std::string folderForPlayer(const std::filesystem::path& folder) {
    return folderForPlayer(folder, knownHomeFolder());
}

}  // namespace regolith
