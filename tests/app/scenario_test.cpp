// Scenario files through build/regolith: bad files stop the run with exit code 2 and a message;
// a good one seeds the stored settings, sets fields and dumps the state before its frame.
#include "app/scenario.h"

#include <gtest/gtest.h>
#include <cmath>

#include "platform/engine_fixture.h"

namespace regolith {
namespace {

using Json = nlohmann::json;

// Keeps the scenario file, the data folder and the dumps of one test under one temporary folder.
// Runs within a test share that data folder, so what one run stores is there for the next.
class ScenarioBinaryTest : public ::testing::Test {
  protected:
    // The text is written as it is, so it may be broken JSON. The extra arguments go last and
    // unquoted, which lets one string carry several flags, or an empty value such as --data-dir
    // ''.
    ProgramRun run(std::string_view scenario, const std::string& more = "") {
        auto file = folder.write("scenario.json", scenario);
        return runRegolith("--headless --quiet --data-dir '" + (folder.path() / "data").string() +
                           "' --scenario '" + file.string() + "' " + more);
    }
    std::string file(const std::string& name) const { return (folder.path() / name).string(); }
    // Parsing throws when the file is absent or is not JSON, so a test checks the run's exit code
    // before it reads a dump.
    Json dump(const std::string& name) const { return Json::parse(readText(file(name))); }

    TempFolder folder{"scenario"};
};

// The name becomes part of the test's name, so it may hold only letters and digits and must differ
// from the others in the table. The mention is a piece of the expected message, and the arguments
// stay empty for cases where the file alone is at fault.
struct BadScenario {
    const char* name;
    std::string text;
    std::string mention;
    std::string arguments = "";
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const BadScenario& c, std::ostream* os) {
    *os << c.name;
}

// Adds the table's entry to the fixture, so each case runs as its own test with a fresh folder.
class BadScenarioTest : public ScenarioBinaryTest,
                        public ::testing::WithParamInterface<BadScenario> {};

// The exit code alone would also pass if the run were refused for some other reason; the mention
// ties the refusal to the mistake in this case.
TEST_P(BadScenarioTest, StopsTheRunWithExitCodeTwo) {
    ProgramRun result = run(GetParam().text, GetParam().arguments);
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find(GetParam().mention), std::string::npos) << result.output;
}

// Wraps steps, already separated by commas, in an otherwise good file, so that the step is the
// only thing wrong. The text is pasted in unchecked, which lets a case pass numbers or nesting
// that a JSON library might not write.
std::string demoSteps(const std::string& steps) {
    return R"({"scene": "Demo", "steps": [)" + steps + "]}";
}

// Many values sit just past a limit: 2147483648 is one above the largest 32-bit int, 1e39 is too
// big for a float and 1e309 for a double. Since 1e308 still fits a double, SetBeyondAFloat is
// refused only when the field is set. Steps count from 1 in file order, so a good first step makes
// the message say step 2. With 60 frames to the second, a step at 5 s falls on frame 5 * 60 + 1 =
// 301, past the end of a 1 s run at frame 60. A run of 1e6 s at 1e-6 s a frame would need 1e12
// frames.
INSTANTIATE_TEST_SUITE_P(
    Scenario, BadScenarioTest,
    ::testing::Values(
        BadScenario{"SyntaxError", R"({"steps": [})", "syntax error"},
        BadScenario{"NotAnObject", "[]", "one JSON object"},
        BadScenario{"UnknownKey", R"({"scen": "Demo"})", "unknown key 'scen'"},
        BadScenario{"ZeroDt", R"({"dt": 0})", "\"dt\" must be a number above 0"},
        BadScenario{"FractionalSetting", R"({"settings": {"ints": {"level": 1.5}}})",
                    "settings.ints.level must be a whole number"},
        BadScenario{"StepWithoutTime", demoSteps(R"({"pause": true})"), "needs \"at\""},
        BadScenario{"AtAndFrame", demoSteps(R"({"at": 1, "frame": 2, "pause": true})"), "not both"},
        BadScenario{"FrameZero", demoSteps(R"({"frame": 0, "pause": true})"), "from 1"},
        BadScenario{"NegativeAt", demoSteps(R"({"at": -1, "pause": true})"), ">= 0"},
        BadScenario{"UnknownAction",
                    demoSteps(R"({"frame": 1, "pause": true}, {"frame": 2, "jump": 1})"),
                    "step 2: unknown action 'jump'"},
        BadScenario{"TwoActions", demoSteps(R"({"frame": 1, "pause": true, "quit": true})"),
                    "one action per step"},
        BadScenario{"BackReleased", demoSteps(R"({"frame": 1, "back": false})"),
                    "\"back\" must be true"},
        BadScenario{"SetWithoutValue", demoSteps(R"({"frame": 1, "set": "DemoBeacon.radius"})"),
                    "needs a \"value\""},
        BadScenario{"CallWithoutType", demoSteps(R"({"frame": 1, "call": "Bump"})"),
                    "TypeName.Operation"},
        BadScenario{"BadTouchPhase",
                    demoSteps(R"({"frame": 1, "touches": [{"phase": "pressed", "x": 1, "y": 1}]})"),
                    "touch phase"},
        BadScenario{"BadWidgetEvent", demoSteps(R"({"frame": 1, "widget": "A", "event": "hover"})"),
                    "pointerDown"},
        BadScenario{"UnknownScene", R"({"scene": "Nowhere"})", "no scene named 'Nowhere'"},
        BadScenario{"CallOfAnUnknownType", demoSteps(R"({"frame": 2, "call": "Nope.Op"})"),
                    "unknown component type 'Nope'"},
        BadScenario{"SetOutsideTheLimit",
                    demoSteps(R"({"frame": 2, "set": "DemoBeacon.radius", "value": -1})"),
                    "below the smallest allowed"},
        // Numbers outside what a run can hold: refused with the file and the step named.
        BadScenario{"LastPossibleFrameWithATap",
                    demoSteps(R"({"frame": 9223372036854775807, "tap": [1, 1]})"),
                    "scenario.json: step 1: \"frame\" must be a whole number from 1 to"},
        BadScenario{"LastPossibleFrameWithADrag",
                    demoSteps(R"({"frame": 9223372036854775807,)"
                              R"( "drag": {"from": [0, 0], "to": [9, 9]}})"),
                    "scenario.json: step 1: \"frame\" must be a whole number from 1 to"},
        BadScenario{"DragOfMinusTwoBillionFrames",
                    demoSteps(R"({"frame": 1, "drag": {"from": [0, 0], "to": [9, 9],)"
                              R"( "frames": -2147483649}})"),
                    "scenario.json: step 1: drag \"frames\" must be a whole number from 1 to"},
        BadScenario{"DragOfAFractionOfAFrame",
                    demoSteps(R"({"frame": 1, "drag": {"from": [0, 0], "to": [9, 9],)"
                              R"( "frames": 0.5}})"),
                    "step 1: drag \"frames\""},
        BadScenario{"AtBeyondTheLastFrame", demoSteps(R"({"at": 1e300, "pause": true})"),
                    "step 1: \"at\" must be seconds >= 0 and at most"},
        BadScenario{"AwayBeyondAYear", demoSteps(R"({"at": 1, "away": 1e12})"),
                    "step 1: \"away\" must be seconds from -"},
        BadScenario{"AwayNotANumber", demoSteps(R"({"at": 1, "away": "1h"})"),
                    "step 1: \"away\" must be seconds"},
        BadScenario{"HugeDt", R"({"dt": 2147483648})", "\"dt\" must be a number above 0 and"},
        BadScenario{"HugeSeconds", R"({"seconds": 1e18})", "\"seconds\" is longer"},
        // The same bounds for the command line's numbers, which a run of 1e300 seconds passed.
        BadScenario{"HugeSecondsFlag", "{}", "--seconds must be from 0", "--seconds 1e300"},
        BadScenario{"HugeScreenshotTimeFlag", "{}", "--at must be from 0", "--at 1e300"},
        BadScenario{"HugeDtFlag", "{}", "--dt must be from", "--dt 2147483648"},
        BadScenario{"HugeFramesFlag", "{}", "--frames must be from 0",
                    "--frames 9223372036854775807"},
        BadScenario{"TooManyFramesForTheDt", "{}", "more than 100000000",
                    "--seconds 1e6 --dt 1e-6"},
        BadScenario{"HugeWindowFlag", "{}", "--size width must be from 16", "--size 99999999x960"},
        BadScenario{"IntSettingBeyond32Bits", R"({"settings": {"ints": {"level": 2147483648}}})",
                    "settings.ints.level must be a whole number that fits 32 bits"},
        BadScenario{"FloatSettingBeyondAFloat", R"({"settings": {"floats": {"score": 1e39}}})",
                    "settings.floats.score must be a number that fits a 32-bit float"},
        BadScenario{"HugeFingerId",
                    demoSteps(R"({"frame": 1, "touches": [{"id": 1e20, "phase": "began"}]})"),
                    "step 1: touch \"id\" must be a whole number from 0 to"},
        BadScenario{"TouchFarOffScreen",
                    demoSteps(R"({"frame": 1, "touches": [{"phase": "began", "x": 1e30}]})"),
                    "step 1: touch \"x\" must be pixels within"},
        BadScenario{"TapFarOffScreen", demoSteps(R"({"frame": 1, "tap": [1e7, 0]})"),
                    "step 1: \"tap\" must be [x, y] in pixels"},
        BadScenario{"NumberBeyondADouble",
                    demoSteps(R"({"frame": 1, "set": "DemoBeacon.radius", "value": 1e309})"),
                    "scenario.json: cannot be read as JSON"},
        BadScenario{"TenThousandNestedLists",
                    demoSteps(R"({"frame": 1, "set": "DemoBeacon.radius", "value": )" +
                              std::string(10000, '[') + std::string(10000, ']') + "}"),
                    "scenario.json: lists and objects nest deeper than 100 levels"},
        BadScenario{"BadFlag", R"({"scene": "Demo"})", "whole number", "--frames ten"},
        BadScenario{"RecordingAHeadlessRun", R"({"scene": "Demo"})", "records a window session",
                    "--record-input recording.json"},
        BadScenario{"DtInTheFileAndOnTheCommandLine", R"({"scene": "Demo", "dt": 0.1})", "--dt",
                    "--dt 0.05"},
        // An empty folder would have meant the player's own data folder.
        BadScenario{"EmptyDataDir", "{}", "--data-dir needs a folder", "--data-dir ''"},
        // A dump at 5 s of a 1 s run used to be dropped and the run to end with 0.
        BadScenario{"StepAfterTheRunsEnd",
                    demoSteps(R"({"frame": 1, "pause": true}, {"at": 5, "dump": "late.json"})"),
                    "scenario.json: step 2 (frame 301): the run ends at frame 60", "--seconds 1"},
        // Found while the run plays, and still named by the file and the step's number.
        BadScenario{"RunTimeStepError",
                    demoSteps(R"({"frame": 1, "pause": true}, {"frame": 2, "pause": false},)"
                              R"( {"frame": 3, "call": "DemoBeacon.Nope"})"),
                    "scenario.json: step 3 (frame 3, DemoBeacon.Nope): DemoBeacon has no bindable"},
        BadScenario{
            "SetBeyondAFloat",
            demoSteps(R"({"frame": 2, "set": "DemoBeacon.radius", "value": 1e308})"),
            "step 1 (frame 2, DemoBeacon.radius): scenario: object 'Beacon', field 'radius': value "
            "1e+308 does not fit the field"}),
    [](const auto& test) { return std::string(test.param.name); });

// Holds no scenario text, because the cases share one good scenario and differ only in the output
// they ask for.
struct UnwritableOutput {
    const char* name;
    std::string arguments;
    std::string mention;
};

// A type of its own, because a fixture takes one parameter type and BadScenarioTest already uses
// another.
class UnwritableOutputTest : public ScenarioBinaryTest,
                             public ::testing::WithParamInterface<UnwritableOutput> {};

// Each output the run was asked for on a full disk (/dev/full): an error and exit code 1, never
// a run reported as done.
TEST_P(UnwritableOutputTest, FailsTheRunWithExitCodeOne) {
    // Opening /dev/full succeeds and only the writing fails, so a check on the open alone would
    // miss it. The error has to be noticed when the data is written or flushed.
    ProgramRun result = run(R"({"scene": "Demo"})", GetParam().arguments);
    // Code 1 sets a run that failed in its work apart from code 2, which the cases above expect
    // for bad input.
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find(GetParam().mention), std::string::npos) << result.output;
}

// The starts log and the timeline are asked for together with autoplay and a length of 2 s; the
// dump and the screenshot need neither.
INSTANTIATE_TEST_SUITE_P(
    Outputs, UnwritableOutputTest,
    ::testing::Values(
        UnwritableOutput{"Dump", "--dump /dev/full", "cannot write the dump to /dev/full"},
        UnwritableOutput{"Screenshot", "--screenshot /dev/full", "cannot write /dev/full"},
        UnwritableOutput{"StartsLog", "--autoplay idle --seconds 2 --starts-log /dev/full",
                         "cannot write /dev/full"},
        UnwritableOutput{"Timeline", "--autoplay idle --seconds 2 --csv /dev/full",
                         "cannot write the timeline to /dev/full"}),
    [](const auto& test) { return std::string(test.param.name); });

// Distance from the vertical axis, from x and z only: a position of [0, 5, 2] gives 2, whatever
// the height.
float radiusOf(const Json& object) {
    return std::hypot(object["position"][0].get<float>(), object["position"][2].get<float>());
}

// Takes the first object without looking at its name; the test below checks the path once. The
// result points into the dump passed in, so that must be a named value that outlives it.
const Json& beacon(const Json& dump) {
    return dump["objects"][0];
}

// Steps of one frame run in file order before that frame is played. The two dumps around the set
// therefore show the same moment with a different field, and the dump at frame 6 shows what the
// frame in between made of it.
TEST_F(ScenarioBinaryTest, SeedsSettingsSetsFieldsAndDumpsTheStateBeforeItsFrame) {
    // The order of the three steps for frame 5 matters: with the set first, before.json would
    // already hold the new radius.
    Json scenario = {
        {"scene", "Demo"},
        {"settings", {{"ints", {{"level", 3}}}, {"floats", {{"score", 12.5}}}}},
        {"steps", Json::array({
                      {{"frame", 5}, {"dump", file("before.json")}},
                      {{"frame", 5}, {"set", "Beacon:DemoBeacon.radius"}, {"value", 4}},
                      {{"frame", 5}, {"dump", file("set.json")}},
                      {{"frame", 6}, {"dump", file("after.json")}},
                  })}};
    ProgramRun result = run(scenario.dump());
    // Stops here on failure, since the dumps read next may not exist and parsing them would throw
    // and hide the run's output.
    ASSERT_EQ(result.exitCode, 0) << result.output;

    Json before = dump("before.json"), set = dump("set.json"), after = dump("after.json");
    EXPECT_EQ(before["settings"]["ints"]["level"], 3);
    // 12.5 has an exact binary form, so it survives the float setting unchanged and can be
    // compared for equality.
    EXPECT_EQ(before["settings"]["floats"]["score"], 12.5);
    // The dump carries the number of the last frame played: a step for frame 5 runs when frame 4
    // is done.
    EXPECT_EQ(before["frame"], 4);
    EXPECT_EQ(beacon(before)["path"], "Beacon");
    EXPECT_EQ(beacon(before)["components"][0]["fields"]["radius"], 2);
    // The position is computed in floats, so it is compared with a small tolerance, unlike the
    // radius field, which is read back as it was set.
    EXPECT_NEAR(radiusOf(beacon(before)), 2, 1e-4);

    // Still 4, as the set step plays no frame of its own.
    EXPECT_EQ(set["frame"], 4);
    EXPECT_EQ(beacon(set)["components"][0]["fields"]["radius"], 4);
    EXPECT_NEAR(radiusOf(beacon(set)), 2, 1e-4) << "no frame has run with the new radius yet";

    EXPECT_EQ(after["frame"], 5);
    // Frame 5 has now run with the new radius, so the position has moved out from 2 to 4.
    EXPECT_NEAR(radiusOf(beacon(after)), 4, 1e-4);
}

// The game's own log lines ("0curent index" from the guide) are the developer's: a plain run
// prints none of them, --verbose prints them, and the dump keeps them either way.
TEST_F(ScenarioBinaryTest, TheGamesLogLinesArePrintedOnlyWhenVerboseAndAlwaysDumped) {
    const Json scenario = {{"scene", "SampleScene"},
                           {"settings", {{"ints", {{"scene", 1}}}}},
                           {"steps", Json::array({{{"at", 0.5}, {"dump", file("log.json")}}})}};
    // Written and run by hand instead of through run(), which puts --quiet on every command line
    // and would spoil the plain and the verbose case.
    const auto path = folder.write("log_scenario.json", scenario.dump());
    // The empty flag is the plain run. Each pass uses the same data folder and writes over the
    // same log.json, so the dump has to be checked within its own pass.
    for (const std::string flag : {"", "--quiet", "--verbose"}) {
        SCOPED_TRACE("flags: '" + flag + "'");
        ProgramRun result =
            runRegolith("--headless " + flag + " --data-dir '" + (folder.path() / "data").string() +
                        "' --scenario '" + path.string() + "'");
        ASSERT_EQ(result.exitCode, 0) << result.output;
        const bool printed = result.output.find("0curent index") != std::string::npos;
        // Compares two truth values, so it fails both when a plain or quiet run prints the line
        // and when a verbose one does not.
        EXPECT_EQ(printed, flag == "--verbose") << result.output;
        // Expected under all three flags, so --quiet may not silence this line.
        EXPECT_NE(result.output.find("headless: started in 'SampleScene'"), std::string::npos)
            << "the run's summary is the user's";
        // Compares the whole list, so a second log line or a repeat of this one fails the test
        // too.
        EXPECT_EQ(dump("log.json")["log"], Json::array({"0curent index"}));
    }
}

}  // namespace
}  // namespace regolith
