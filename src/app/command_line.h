// The command line of build/regolith. A bad flag is refused with a message and exit code 2.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace regolith {

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool listComponents = false;
    std::string scene;  // empty: the game's start scene
    std::filesystem::path dataDir;
    std::filesystem::path sceneDir;  // empty: the game's own assets/scenes
    std::optional<double> dt;
    std::optional<double> seconds;
    std::optional<long> frames;
    std::filesystem::path scenario;
    std::filesystem::path dump;
    std::filesystem::path recordInput;  // window: the session's input as a scenario file
    std::optional<std::uint64_t> seed;
    std::filesystem::path screenshot;
    std::optional<double> screenshotAt;
    int width = 540;
    int height = 960;
    bool verbose = false;  // the game's log lines on stdout; kept for dumps either way
    std::string autoplay;  // a player profile: idle, casual or active
    std::filesystem::path csv;
    std::filesystem::path startsLog;     // autoplay: a row per start of the game (soak)
    bool untilComplete = false;          // autoplay: stop once the city is complete
    std::optional<int> contracts;        // autoplay: cities to build, signing a contract after each
    std::optional<double> restartEvery;  // autoplay: close and reopen every S virtual seconds
    double awaySeconds = 0;              // headless: the virtual wall clock starts this much later
};

// Throws std::invalid_argument with a message that says what to change.
CommandLine parseCommandLine(int argc, const char* const* argv);
const char* commandLineHelp();

}  // namespace regolith
