/*
 * Turns the program's arguments into a CommandLine in two stages. A loop first reads the options
 * one at a time, with number and whole turning text into bounded values. Combinations are checked
 * only after the loop, so the order of the options makes no difference to them. The first fault
 * found ends the parse with a std::invalid_argument whose message is meant for the user, and no
 * partly filled CommandLine is returned. Options left out keep the struct's defaults or stay empty
 * optionals for the caller to settle.
 */
#include "app/command_line.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "app/autoplay_profile.h"
#include "app/scenario.h"

namespace regolith {

namespace {

// A run of 1e300 seconds used to end at once and report success: times are bounded by the
// longest run a scenario may ask for, at the default 60 frames a second.
constexpr double kLongestSeconds = static_cast<double>(kLastFrame) / 60.0;

// Reads a decimal value and holds it to minimum..maximum, both ends included; flag only names the
// option in the messages. from_chars ignores the locale and accepts no leading space or plus sign,
// so "0.5" reads alike everywhere and "+0.5" is refused.
double number(std::string_view flag, std::string_view text, double minimum, double maximum) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must reach the end of the text, or "5s" would pass as 5. Empty text and a value too
    // large for a double, such as 1e999, come back as an error code, while "inf" and "nan" parse
    // without one and need the isfinite check. A NaN would also slip through both range
    // comparisons below.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw std::invalid_argument(std::string(flag) + " takes a number, not '" +
                                    std::string(text) + "'");
    if (value < minimum || value > maximum)
        throw std::invalid_argument(std::string(flag) + " must be from " + std::to_string(minimum) +
                                    " to " + std::to_string(maximum));
    return value;
}

// The integer twin of number. Parsing stops at a dot or an exponent, so "10.0" and "1e3" fail the
// end check, and a value beyond the range of long is an error code rather than a wrapped number.
long whole(std::string_view flag, std::string_view text, long minimum, long maximum) {
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(std::string(flag) + " takes a whole number, not '" +
                                    std::string(text) + "'");
    if (value < minimum || value > maximum)
        throw std::invalid_argument(std::string(flag) + " must be from " + std::to_string(minimum) +
                                    " to " + std::to_string(maximum));
    return value;
}

}  // namespace

// The defaults quoted here are plain text kept by hand: a change to the size in CommandLine or to
// the seconds in AutoplayRun has to be repeated here. A new option needs a branch in
// parseCommandLine as well as its entry in this text.
const char* commandLineHelp() {
    return R"(usage: regolith [options]

  (no options)          play in a window; without a display or a usable OpenGL the game
                        says what is missing and exits 1
  --headless            run without a window: fixed time step, virtual clock, as fast as possible
  --scene NAME          start in this scene (default: the intro, "Velkor")
  --data-dir DIR        keep stored settings and analytics in DIR
                        (default: $XDG_DATA_HOME/regolith or ~/.local/share/regolith)
  --dt S                headless time step in seconds (default 1/60)
  --seconds S           headless: run S seconds of virtual time
  --frames N            headless: run N frames
  --scenario FILE       headless: drive the run by a scenario file (docs/scenarios.md)
  --dump FILE           write a state dump (JSON) at the end of the run or when the window closes
  --record-input FILE   window: write the session's input, step by step, as a scenario file
                        that a --headless run replays to the same state (docs/scenarios.md)
  --seed N              seed of the game's random numbers (default 1)
  --away-seconds S      headless: start the virtual wall clock S seconds later, as if the
                        player had been away that long since the last run; autoplay: every
                        restart comes back S seconds after the quit
  --scene-dir DIR       take scenes from DIR instead of the game's assets (test fixtures)
  --screenshot FILE     render offscreen on the virtual clock and write the frame at --at as PNG
  --at SECONDS          when to take the --screenshot (default 0)
  --size WxH            window or screenshot size in pixels (default 540x960)
  --verbose             print the game's log lines as they come (they are always kept for
                        --dump; warnings are always printed)
  --quiet               do not print the game's log lines (the default)
  --autoplay PROFILE    headless player: idle, casual or active (docs/autoplay.md); needs
                        --data-dir, plays --seconds (default 600) from the progress kept there
  --csv FILE            autoplay: write the balance timeline (CSV) to FILE
  --until-complete      autoplay: stop as soon as the city is complete
  --contracts N         autoplay: sign a new contract at each finished city, N cities in all
                        (default 1); with --until-complete, stop at the Nth city
  --starts-log FILE     autoplay: a CSV row per start of the game as it quits (scene objects,
                        memory, settings set aside as unreadable), for soak runs
  --restart-every S     autoplay: close and reopen the game every S virtual seconds, whatever
                        the profile does
  --components          list every component type scene files may use, with its fields
                        (and their defaults) and bindable operations
  --version             print the game's version
  --help                this text

Every option that takes a value also takes it after '=': --seconds=5 is --seconds 5.
)";
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        std::string_view flag = argv[i];
        // "--seconds=5" is "--seconds 5"; the value may itself hold '=' or be empty.
        std::optional<std::string_view> attached;
        // Only long options are split, and at the first '=': "--csv=a=b" gives the flag "--csv"
        // and the value "a=b", while "-h=1" stays whole and ends as an unknown option.
        if (auto equals = flag.find('='); flag.starts_with("--") && equals != flag.npos) {
            attached = flag.substr(equals + 1);
            flag = flag.substr(0, equals);
        }
        // Called once by each branch that takes a value. Taking the attached value also clears it,
        // which is how the check after the branches knows it was used. Otherwise the next argument
        // is consumed as it stands, even if it starts with dashes, and i moves past it so that the
        // loop does not read it as an option.
        auto value = [&]() -> std::string_view {
            if (attached) return *std::exchange(attached, std::nullopt);
            if (i + 1 >= argc) throw std::invalid_argument(std::string(flag) + " needs a value");
            return argv[++i];
        };
        if (flag == "--headless") {
            line.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            line.help = true;
        } else if (flag == "--version") {
            line.version = true;
        } else if (flag == "--components") {
            line.listComponents = true;
        } else if (flag == "--quiet") {
            line.verbose = false;
        } else if (flag == "--verbose") {
            line.verbose = true;
        } else if (flag == "--scene") {
            line.scene = value();
        } else if (flag == "--data-dir") {
            line.dataDir = std::string(value());
            // Empty would mean the player's own folder, the one place a test must never touch.
            if (line.dataDir.empty()) throw std::invalid_argument("--data-dir needs a folder");
        } else if (flag == "--dt") {
            line.dt = number(flag, value(), 1e-6, kLongestDt);
        } else if (flag == "--seconds") {
            line.seconds = number(flag, value(), 0, kLongestSeconds);
        } else if (flag == "--frames") {
            line.frames = whole(flag, value(), 0, kLastFrame);
        } else if (flag == "--autoplay") {
            // An unknown profile name throws here, while the options are read, rather than when
            // the run starts.
            line.autoplay = AutoplayProfile::named(value()).name;
        } else if (flag == "--csv") {
            line.csv = std::string(value());
        } else if (flag == "--starts-log") {
            line.startsLog = std::string(value());
        } else if (flag == "--until-complete") {
            line.untilComplete = true;
        } else if (flag == "--contracts") {
            // The upper bound of 1000 fits an int, so the cast loses nothing.
            line.contracts = static_cast<int>(whole(flag, value(), 1, 1000));
        } else if (flag == "--restart-every") {
            line.restartEvery = number(flag, value(), 1, kLongestSeconds);
        } else if (flag == "--scene-dir") {
            line.sceneDir = std::string(value());
        } else if (flag == "--scenario") {
            line.scenario = std::string(value());
        } else if (flag == "--dump") {
            line.dump = std::string(value());
        } else if (flag == "--record-input") {
            line.recordInput = std::string(value());
        } else if (flag == "--away-seconds") {
            line.awaySeconds = number(flag, value(), 0, kLongestSeconds);
        } else if (flag == "--seed") {
            // The text is parsed as a long, so seeds end at LONG_MAX; with negative values
            // refused, the cast keeps the number.
            line.seed = static_cast<std::uint64_t>(whole(flag, value(), 0, LONG_MAX));
        } else if (flag == "--screenshot") {
            line.screenshot = std::string(value());
        } else if (flag == "--at") {
            line.screenshotAt = number(flag, value(), 0, kLongestSeconds);
        } else if (flag == "--size") {
            std::string_view size = value();
            auto x = size.find('x');
            if (x == std::string_view::npos)
                throw std::invalid_argument("--size takes WIDTHxHEIGHT, such as 540x960");
            // For "540x960" x is 3, which leaves "540" and "960". In "540x" the height is empty
            // text and in "540x960x2" it is "960x2"; whole refuses both.
            line.width = static_cast<int>(whole("--size width", size.substr(0, x), 16, 16384));
            line.height = static_cast<int>(whole("--size height", size.substr(x + 1), 16, 16384));
        } else {
            throw std::invalid_argument("unknown option '" + std::string(flag) +
                                        "' (regolith --help lists the options)");
        }
        // A value still attached here was not asked for by its option, as in "--headless=1".
        // "--headless=" is refused too, since an empty value still counts as present.
        if (attached)
            throw std::invalid_argument(std::string(flag) + " takes no value (given '" +
                                        std::string(*attached) + "')");
    }
    if (!line.recordInput.empty() &&
        (line.headless || !line.autoplay.empty() || !line.screenshot.empty()))
        throw std::invalid_argument(
            "--record-input records a window session: it does not go with --headless, "
            "--autoplay or --screenshot");
    // The optionals tell an absent option from a zero, so "--seconds 0 --frames 0" is refused as
    // well.
    if (line.seconds && line.frames)
        throw std::invalid_argument("give --seconds or --frames, not both");
    if (!line.autoplay.empty() && line.dataDir.empty())
        throw std::invalid_argument(
            "--autoplay needs --data-dir: the player's progress is kept there");
    if (!line.csv.empty() && line.autoplay.empty())
        throw std::invalid_argument("--csv goes with --autoplay");
    // contracts and restartEvery are optionals, so "--contracts 1" counts as given although it
    // equals the default. --away-seconds is left out of this check because plain headless runs
    // take it too.
    if ((line.untilComplete || line.restartEvery || !line.startsLog.empty() || line.contracts) &&
        line.autoplay.empty())
        throw std::invalid_argument(
            "--until-complete, --contracts, --restart-every and --starts-log go with --autoplay");
    return line;
}

}  // namespace regolith
