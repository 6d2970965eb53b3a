// A scenario file (docs/scenarios.md): the stored settings to start from and the steps that drive
// a headless run (calls, field sets, touches, widget events, the back button, pause, quit, dumps,
// screenshots),
// each at the start of a given frame.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/touch.h"

namespace regolith {

// The longest headless run a scenario file or the command line may ask for, so that no frame
// count overflows: about 19 days of play at 60 frames per second, in steps of at most a second.
inline constexpr long kLastFrame = 100'000'000;
inline constexpr double kLongestDt = 1.0;

class ScenarioError : public std::runtime_error {
  public:
    explicit ScenarioError(const std::string& message) : std::runtime_error(message) {}
};

struct ScenarioStep {
    enum class Kind { Call, Set, Touches, Widget, Back, Pause, Quit, Dump, Screenshot, Away };
    long frame = 1;  // runs at the start of this frame, before its input step
    int number = 0;  // its place in the file's "steps", from 1 (a tap's or drag's steps share it)
    Kind kind = Kind::Call;
    std::string target;  // "Type.name" or "object/path:Type.name"; widget: object path
    nlohmann::json value;
    std::vector<Touch> touches;
    std::string event;   // widget: pointerDown, pointerUp, click
    bool flag = false;   // pause
    double seconds = 0;  // away: how far the wall clock moves (backwards when negative)
    std::filesystem::path file;
};

struct Scenario {
    std::string source;  // the file's name, for messages about its steps
    std::string scene;
    std::optional<double> dt;
    std::optional<std::uint64_t> seed;
    std::optional<double> seconds;
    nlohmann::json ints = nlohmann::json::object();
    nlohmann::json floats = nlohmann::json::object();
    std::vector<ScenarioStep> steps;  // in frame order, file order within a frame

    long lastFrame() const { return steps.empty() ? 0 : steps.back().frame; }

    static Scenario readFile(const std::filesystem::path& file, double defaultDt);
    static Scenario parse(const nlohmann::json& document, double defaultDt,
                          const std::string& name);
};

// The first frame whose start time ((k-1) x dt) is at or after `at`.
long frameAt(double at, double dt);

}  // namespace regolith
