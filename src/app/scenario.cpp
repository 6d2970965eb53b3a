/*
 * Reads a scenario from JSON and checks it in full before anything runs. readFile() loads the
 * text, limits its nesting and parses it, and parse() gives the document to a Reader, which turns
 * each written step into one or more ScenarioStep entries and sorts them by frame. Times in
 * seconds become frame numbers through the step length, so the document's own "dt" is read before
 * whatever depends on it. Each problem is thrown as a ScenarioError that names the file and,
 * inside the list, the step.
 */
#include "app/scenario.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/scene_load_limits.h"

namespace regolith {

using Json = nlohmann::json;

// Gives the first frame that starts at or after the time, where frame 1 starts at 0. With steps of
// 1/60 s, 0 s is frame 1, 0.01 s is frame 2 and 1 s is frame 61. The small subtraction keeps a
// quotient that rounding left just above 60 from being pushed up to 61.
long frameAt(double at, double dt) {
    return static_cast<long>(std::ceil(at / dt - 1e-9)) + 1;
}

namespace {

// Bounds on every number a scenario gives, so that no frame count overflows, no drag builds
// billions of steps and no conversion to int or float is out of range.
constexpr long kLongestDrag = 3600;
// Ids start at 0, so 32 different fingers are accepted.
constexpr int kLastFinger = 31;
constexpr double kFarthestPixel = 1e6;
// A year away either way is far past the longest time away that counts.
constexpr double kLongestAway = 366.0 * 24 * 3600;

// A stream prints at most six significant digits and no trailing zeros, where std::to_string would
// give "0.250000" for 0.25. Large bounds come out in short form, such as 1e+06.
std::string numberText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string bounds(double low, double high) {
    return numberText(low) + " to " + numberText(high);
}

// Holds what the checks share while one document is read: the name for messages, the step length
// in force, and where_, the step being read. Each parse uses a new one, so nothing carries over
// between documents.
class Reader {
  public:
    Reader(std::string name, double dt) : name_(std::move(name)), dt_(dt) {}

    // Being noreturn, it lets callers go on as if the check had passed, and lets frameOf() end
    // without a return value. Inside the list a message reads "demo.json: step 3: ...", elsewhere
    // the middle part is left out.
    [[noreturn]] void fail(const std::string& what) const {
        throw ScenarioError(name_ + (where_.empty() ? "" : ": " + where_) + ": " + what);
    }

    // The order matters: "dt" replaces the default in dt_ before "seconds" and "steps" are
    // measured with it, wherever the keys stand in the file. Unknown keys are refused, so a
    // misspelt one cannot be quietly ignored.
    Scenario read(const Json& document) {
        if (!document.is_object()) fail("a scenario is one JSON object");
        static const char* const keys[] = {"scene", "dt", "seed", "seconds", "settings", "steps"};
        for (const auto& [key, value] : document.items())
            if (std::find(std::begin(keys), std::end(keys), key) == std::end(keys))
                fail("unknown key '" + key + "' (keys: scene, dt, seed, seconds, settings, steps)");
        Scenario scenario;
        scenario.source = name_;
        if (document.contains("scene")) scenario.scene = text(document["scene"], "scene");
        if (document.contains("dt")) {
            scenario.dt = positive(document["dt"], "dt");
            if (*scenario.dt > kLongestDt)
                fail("\"dt\" must be a number above 0 and at most " + numberText(kLongestDt));
            dt_ = *scenario.dt;
        }
        if (document.contains("seed")) {
            // The parser keeps whole numbers from 0 up as unsigned, so -1 and 1.5 are both refused
            // here.
            if (!document["seed"].is_number_unsigned())
                fail("\"seed\" must be a whole number >= 0");
            scenario.seed = document["seed"].get<std::uint64_t>();
        }
        if (document.contains("seconds")) {
            scenario.seconds = positive(document["seconds"], "seconds");
            // Measured in frames, since the same number of seconds takes more of them with a
            // smaller dt: 10 s is 600 frames at 1/60 s and 1200 at 1/120 s.
            if (*scenario.seconds / dt_ > static_cast<double>(kLastFrame))
                fail("\"seconds\" is longer than a run may be (" + std::to_string(kLastFrame) +
                     " frames)");
        }
        if (document.contains("settings")) settings(document["settings"], scenario);
        if (document.contains("steps")) {
            const Json& steps = document["steps"];
            if (!steps.is_array()) fail("\"steps\" must be a list");
            for (std::size_t i = 0; i < steps.size(); ++i) {
                // Counted from 1, in the order written, for messages both here and later in the
                // run.
                where_ = "step " + std::to_string(i + 1);
                step(steps[i], scenario.steps, static_cast<int>(i + 1));
            }
            where_.clear();
        }
        // The runner walks the list once and relies on this order. The sort is stable, so steps on
        // the same frame run in the order written, for example a "set" before the "dump" that
        // shows its effect. Since a tap or drag spreads over several frames, its entries may end
        // up between those of other steps.
        std::stable_sort(scenario.steps.begin(), scenario.steps.end(),
                         [](const auto& a, const auto& b) { return a.frame < b.frame; });
        return scenario;
    }

  private:
    std::string text(const Json& value, const std::string& key) const {
        if (!value.is_string()) fail("\"" + key + "\" must be text");
        return value.get<std::string>();
    }
    double positive(const Json& value, const std::string& key) const {
        // The comparison is negated so that a NaN, which is not above 0, fails as well.
        if (!value.is_number() || !(value.get<double>() > 0))
            fail("\"" + key + "\" must be a number above 0");
        return value.get<double>();
    }

    // A section is taken over whole once each of its entries has passed. Leaving one out is
    // allowed and leaves that part of the scenario as it was.
    void settings(const Json& value, Scenario& scenario) const {
        if (!value.is_object()) fail("\"settings\" must be {\"ints\": {...}, \"floats\": {...}}");
        for (const auto& [key, entries] : value.items()) {
            if (key != "ints" && key != "floats")
                fail("\"settings\" holds only \"ints\" and \"floats\"");
            if (!entries.is_object())
                fail("\"settings." + key + "\" must be an object of key: number");
            for (const auto& [name, number] : entries.items()) {
                // Comparing as doubles loses nothing near the limits, because a double holds every
                // 32-bit integer exactly. For ints, 3.0 is refused too, since it is not stored as
                // an integer.
                bool ok =
                    key == "ints"
                        ? number.is_number_integer() && fits(number.get<double>(), int_limits())
                        : number.is_number() && fits(number.get<double>(), float_limits());
                if (!ok)
                    fail("settings." + key + "." + name + " must be " +
                         (key == "ints" ? "a whole number that fits 32 bits"
                                        : "a number that fits a 32-bit float"));
            }
            (key == "ints" ? scenario.ints : scenario.floats) = entries;
        }
    }

    struct Range {
        double low, high;
    };
    static Range int_limits() {
        return {static_cast<double>(std::numeric_limits<int>::min()),
                static_cast<double>(std::numeric_limits<int>::max())};
    }
    // The low end is the negated maximum; numeric_limits<float>::min() is the smallest positive
    // normal value, not the most negative one.
    static Range float_limits() {
        return {-static_cast<double>(std::numeric_limits<float>::max()),
                static_cast<double>(std::numeric_limits<float>::max())};
    }
    static bool fits(double value, Range range) {
        return std::isfinite(value) && value >= range.low && value <= range.high;
    }

    // Takes exactly one of the two ways to give a time, and either way the result lies between 1
    // and kLastFrame.
    long frameOf(const Json& step) const {
        bool hasAt = step.contains("at"), hasFrame = step.contains("frame");
        if (hasAt && hasFrame) fail("give \"at\" or \"frame\", not both");
        if (hasFrame) {
            const Json& frame = step["frame"];
            if (!frame.is_number_integer() ||
                !fits(frame.get<double>(), {1, static_cast<double>(kLastFrame)}))
                fail("\"frame\" must be a whole number from 1 to " + std::to_string(kLastFrame));
            return frame.get<long>();
        }
        if (hasAt) {
            const Json& at = step["at"];
            // Frame n starts at (n - 1) * dt, so this is the start of the last frame allowed.
            // Checking the seconds first keeps the conversion to long in range.
            const double latest = static_cast<double>(kLastFrame - 1) * dt_;
            if (!at.is_number() || !fits(at.get<double>(), {0, latest}))
                fail("\"at\" must be seconds >= 0 and at most " + numberText(latest));
            return frameAt(at.get<double>(), dt_);
        }
        fail("every step needs \"at\" (seconds) or \"frame\"");
    }

    static bool isPixel(const Json& value) {
        return value.is_number() && fits(value.get<double>(), {-kFarthestPixel, kFarthestPixel});
    }

    static Vec2 point(const Json& value, const Reader& reader, const std::string& key) {
        // The size is checked before the elements are read, so a shorter list is refused without
        // touching a missing element.
        if (!value.is_array() || value.size() != 2 || !isPixel(value[0]) || !isPixel(value[1]))
            reader.fail("\"" + key + "\" must be [x, y] in pixels, each within " +
                        bounds(-kFarthestPixel, kFarthestPixel));
        return {value[0].get<float>(), value[1].get<float>()};
    }

    // Only "phase" is required; a key left out keeps the value a new Touch has. Both spellings of
    // "cancelled" give the same phase.
    Touch touch(const Json& value) const {
        if (!value.is_object())
            fail("a touch is {\"id\", \"phase\", \"x\", \"y\", \"dx\", \"dy\"}");
        static const std::pair<const char*, TouchPhase> phases[] = {
            {"began", TouchPhase::Began},           {"moved", TouchPhase::Moved},
            {"stationary", TouchPhase::Stationary}, {"ended", TouchPhase::Ended},
            {"cancelled", TouchPhase::Canceled},    {"canceled", TouchPhase::Canceled}};
        Touch made;
        for (const auto& [key, part] : value.items()) {
            if (key == "phase") {
                const Json& phase = part;  // Clang 14 cannot capture a structured binding
                auto found = std::find_if(std::begin(phases), std::end(phases), [&](const auto& p) {
                    return phase.is_string() && phase.get<std::string>() == p.first;
                });
                if (found == std::end(phases))
                    fail("touch phase must be began, moved, stationary, ended or cancelled");
                made.phase = found->second;
            } else if (key == "id") {
                // Checked as a double first, so a huge whole number is refused before it is
                // converted to int.
                if (!part.is_number_integer() || !fits(part.get<double>(), {0, kLastFinger}))
                    fail("touch \"id\" must be a whole number from 0 to " +
                         std::to_string(kLastFinger));
                made.fingerId = part.get<int>();
            } else if (key == "x" || key == "y" || key == "dx" || key == "dy") {
                if (!isPixel(part))
                    fail("touch \"" + key + "\" must be pixels within " +
                         bounds(-kFarthestPixel, kFarthestPixel));
                float number = part.get<float>();
                if (key == "x") made.position.x = number;
                if (key == "y") made.position.y = number;
                if (key == "dx") made.deltaPosition.x = number;
                if (key == "dy") made.deltaPosition.y = number;
            } else {
                fail("unknown touch key '" + key + "'");
            }
        }
        if (!value.contains("phase")) fail("a touch needs a \"phase\"");
        return made;
    }

    // Reads one written step and adds its entries to out: one for most actions, two for a tap, and
    // the number of moves plus two for a drag. All of them keep the same number, so a later error
    // points at the step as written.
    void step(const Json& value, std::vector<ScenarioStep>& out, int number) const {
        if (!value.is_object()) fail("a step is an object");
        ScenarioStep made;
        made.number = number;
        made.frame = frameOf(value);
        static const char* const actions[] = {"call",       "set",   "touches", "widget",
                                              "back",       "pause", "quit",    "dump",
                                              "screenshot", "tap",   "drag",    "away"};
        std::string action;
        for (const auto& [key, part] : value.items()) {
            // These four go along with an action and are not one themselves. Any other key must be
            // an action, and only one is allowed, as the order of two would not be clear.
            if (key == "at" || key == "frame" || key == "value" || key == "event") continue;
            if (std::find(std::begin(actions), std::end(actions), key) == std::end(actions))
                fail("unknown action '" + key +
                     "' (actions: call, set, touches, widget, back, pause, quit, dump, screenshot, "
                     "tap, drag, away)");
            if (!action.empty()) fail("one action per step ('" + action + "' and '" + key + "')");
            action = key;
        }
        if (action.empty()) fail("the step has no action");
        // The key is known to exist, since it came from the object's own items; indexing a const
        // object with an absent key is not allowed.
        const Json& body = value[action];
        if (action == "call" || action == "set") {
            made.kind = action == "call" ? ScenarioStep::Kind::Call : ScenarioStep::Kind::Set;
            made.target = text(body, action);
            // The runner splits the target at this dot, so a target without one is refused before
            // the run starts. Whether the type and member exist is found out only when the step is
            // applied.
            if (made.target.find('.') == std::string::npos)
                fail("\"" + action + "\" names \"TypeName." +
                     (action == "call" ? "Operation" : "field") +
                     "\" or \"object/path:TypeName.name\"");
            if (action == "set") {
                if (!value.contains("value")) fail("\"set\" needs a \"value\"");
                // Kept as raw JSON, because the field's type is not known until the runner has
                // found the component.
                made.value = value["value"];
            }
        } else if (action == "touches") {
            made.kind = ScenarioStep::Kind::Touches;
            if (!body.is_array()) fail("\"touches\" must be a list of touches");
            for (const Json& each : body) made.touches.push_back(touch(each));
        } else if (action == "widget") {
            made.kind = ScenarioStep::Kind::Widget;
            made.target = text(body, "widget");
            made.event = value.contains("event") ? text(value["event"], "event") : "click";
            if (made.event != "pointerDown" && made.event != "pointerUp" && made.event != "click")
                fail("widget \"event\" must be pointerDown, pointerUp or click");
        } else if (action == "back") {
            made.kind = ScenarioStep::Kind::Back;
            // A step that says "back": false would do nothing, so it is refused.
            if (!body.is_boolean() || !body.get<bool>()) fail("\"back\" must be true");
        } else if (action == "pause") {
            made.kind = ScenarioStep::Kind::Pause;
            if (!body.is_boolean()) fail("\"pause\" must be true or false");
            made.flag = body.get<bool>();
        } else if (action == "away") {
            made.kind = ScenarioStep::Kind::Away;
            if (!body.is_number() || !fits(body.get<double>(), {-kLongestAway, kLongestAway}))
                fail("\"away\" must be seconds from -" + numberText(kLongestAway) + " to " +
                     numberText(kLongestAway));
            made.seconds = body.get<double>();
        } else if (action == "quit") {
            made.kind = ScenarioStep::Kind::Quit;
        } else if (action == "dump" || action == "screenshot") {
            made.kind =
                action == "dump" ? ScenarioStep::Kind::Dump : ScenarioStep::Kind::Screenshot;
            made.file = text(body, action);
        } else if (action == "tap") {
            // A tap at frame 10 presses at frame 10 and lifts at frame 11, so the game sees the
            // finger down for one step. The press is added here and the lift by the shared push at
            // the end.
            Vec2 at = point(body, *this, "tap");
            made.kind = ScenarioStep::Kind::Touches;
            made.touches = {Touch{0, TouchPhase::Began, at, {0, 0}}};
            out.push_back(made);
            made.frame += 1;
            made.touches = {Touch{0, TouchPhase::Ended, at, {0, 0}}};
        } else if (action == "drag") {
            if (!body.is_object() || !body.contains("from") || !body.contains("to"))
                fail("\"drag\" is {\"from\": [x, y], \"to\": [x, y], \"frames\": n}");
            // With "frames" 4, a drag from (0, 0) to (100, 0) at frame 10 presses at frame 10,
            // moves to 25, 50, 75 and 100 at frames 11 to 14, each with a delta of 25, and lifts
            // at frame 15. Without "frames" there are ten moves.
            Vec2 from = point(body["from"], *this, "from"), to = point(body["to"], *this, "to");
            int frames = 10;
            if (body.contains("frames")) {
                const Json& count = body["frames"];
                if (!count.is_number_integer() ||
                    !fits(count.get<double>(), {1, static_cast<double>(kLongestDrag)}))
                    fail("drag \"frames\" must be a whole number from 1 to " +
                         std::to_string(kLongestDrag));
                frames = count.get<int>();
            }
            made.kind = ScenarioStep::Kind::Touches;
            made.touches = {Touch{0, TouchPhase::Began, from, {0, 0}}};
            out.push_back(made);
            Vec2 previous = from;
            for (int i = 1; i <= frames; ++i) {
                // Each point is worked out from the start and not from the point before, so
                // rounding does not add up along a long drag.
                Vec2 now =
                    from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
                made.frame += 1;
                made.touches = {Touch{0, TouchPhase::Moved, now, now - previous}};
                out.push_back(made);
                previous = now;
            }
            made.frame += 1;
            // The lift is at the given end point with no movement, as the last move has already
            // covered the way.
            made.touches = {Touch{0, TouchPhase::Ended, to, {0, 0}}};
        }
        // Adds the only entry of a plain action, or the closing lift of a tap or drag.
        out.push_back(made);
    }

    std::string name_;
    double dt_;
    std::string where_;
};

}  // namespace

Scenario Scenario::parse(const Json& document, double defaultDt, const std::string& name) {
    return Reader(name, defaultDt).read(document);
}

Scenario Scenario::readFile(const std::filesystem::path& file, double defaultDt) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScenarioError(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    // Counted on the raw text, so a file nested too deeply is refused before a document is built
    // from it.
    if (jsonNesting(content) > kDeepestJsonNesting)
        throw ScenarioError(file.string() + ": lists and objects nest deeper than " +
                            std::to_string(kDeepestJsonNesting) + " levels");
    Json document;
    try {
        document = Json::parse(content);
    } catch (const Json::parse_error& error) {
        // parse_error derives from Json::exception, so it has to be caught first to keep its own
        // message.
        throw ScenarioError(file.string() + ": syntax error: " + error.what());
    } catch (const Json::exception& error) {
        // A number beyond what a double holds (1e309) and the like.
        throw ScenarioError(file.string() + ": cannot be read as JSON: " + error.what());
    }
    return parse(document, defaultDt, file.string());
}

}  // namespace regolith
