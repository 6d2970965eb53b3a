// The headless runner driven by scenarios in process: the fixed step and virtual clock, calls and
// field sets, when dumps are taken, touches, pause and quit.
#include "app/headless_runner.h"

#include <gtest/gtest.h>

#include "app/session.h"
#include "platform/engine_fixture.h"

namespace regolith {
namespace {

using Json = nlohmann::json;

// One frame as a component saw it. The touches are held by value, so they can be checked after the
// run, when the engine has moved on to later frames.
struct FrameSeen {
    std::uint64_t frame;
    double realTime;
    float deltaTime;
    std::vector<Touch> touches;
};

// Keeps what each frame gave it, and the frame at which a one-second wait ended.
class FrameRecorder : public Component {
  public:
    std::vector<FrameSeen> seen;
    // Stays 0 until the wait ends. Frames count from 1 here, so 0 cannot be mistaken for a real
    // one.
    std::uint64_t wokeAt = 0;

    void onStart() override { startRoutine(WaitASecond()); }
    void onUpdate() override {
        const FrameTime& time = engine().time();
        seen.push_back({time.frame, time.realTime, time.deltaTime, engine().touches()});
    }

  private:
    // Suspends on the engine's clock and notes the frame in which it is resumed, which ties the
    // length of a wait to the fixed step.
    Routine WaitASecond() {
        co_await WaitForSeconds{1.0};
        wokeAt = engine().time().frame;
    }
};

// The wall clock as each pause and resume sees it.
class WallClockRecorder : public Component {
  public:
    std::vector<std::pair<bool, double>> seen;
    void onPause(bool paused) override { seen.emplace_back(paused, engine().wallClock()); }
};

// Each test gets its own scene folder and a session already started in "Main". A test then plays
// its steps with run() and reads the outcome from the components, the dump files, the call log or
// the session's log.
class HeadlessRunnerTest : public ::testing::Test {
  protected:
    HeadlessRunnerTest() {
        // "Off" comes first and is inactive, so a call to plain "Probe" has to pass over it to
        // reach P. Q is a second active one, reached only by naming it as "Q:Probe".
        folder.write("Main.json", R"({"objects": [
            {"name": "Off", "active": false, "components": [{"type": "Probe"}]},
            {"name": "P", "components": [{"type": "Probe"}]},
            {"name": "Q", "components": [{"type": "Probe"}]},
            {"name": "Recorder", "components": [{"type": "FrameRecorder"}]},
            {"name": "Clock", "components": [{"type": "WallClockRecorder"}]}]})");
        SessionConfig config;
        config.sceneFolder = folder.path();
        // Log lines are still kept without the echo; the last test reads them back.
        config.echoLog = false;
        session = std::make_unique<Session>(config);
        // The component types are registered before start(), because Main.json refers to them by
        // name when the scene is loaded.
        registerTestComponents(session->registry());
        session->registry().component<FrameRecorder>("FrameRecorder");
        session->registry().component<WallClockRecorder>("WallClockRecorder");
        session->engine().addStage(calls);
        session->engine().start("Main");
    }

    // Wraps the steps in a scenario object and plays them on the fixture's session. The same dt
    // goes to the parser and to the runner, so both reckon frames alike. The runner gets only a
    // pointer to the scenario, which is why it is kept in a member.
    HeadlessResult run(Json steps, long frames, double dt = 1.0 / 60.0) {
        scenario = Scenario::parse(Json{{"steps", std::move(steps)}}, dt, "scenario");
        HeadlessRun settings;
        settings.dt = dt;
        settings.frames = frames;
        settings.scenario = &scenario;
        return HeadlessRunner(*session, settings).run();
    }
    std::string file(const std::string& name) const { return (folder.path() / name).string(); }
    bool wrote(const std::string& name) const { return std::filesystem::exists(file(name)); }
    Json dump(const std::string& name) const { return Json::parse(readText(file(name))); }
    // Reads the first component alone, so the object under test must list it first. An unknown
    // path throws, so a misspelt name cannot pass as an empty value.
    static Json fieldsOf(const Json& dump, const std::string& path) {
        for (const Json& object : dump["objects"])
            if (object["path"] == path) return object["components"][0]["fields"];
        throw std::out_of_range("no object '" + path + "' in the dump");
    }
    // Looks the component up afresh on each call and dereferences it unchecked, so "Recorder" must
    // still be in the current scene.
    const FrameRecorder& recorder() {
        return *session->engine().scene().find("Recorder")->getComponent<FrameRecorder>();
    }

    // Members are destroyed in reverse order: the session goes before the call log it was given as
    // a stage, and before the folder its scene came from.
    TempFolder folder{"headless"};
    CallLog calls;
    std::unique_ptr<Session> session;
    Scenario scenario;
};

TEST_F(HeadlessRunnerTest, RunsFixedStepsOnAVirtualClock) {
    HeadlessResult result = run(Json::array(), 30, 0.05);
    EXPECT_EQ(result.framesRun, 30);
    EXPECT_FALSE(result.quit);
    const auto& seen = recorder().seen;
    ASSERT_EQ(seen.size(), 30u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].frame, i + 1);
        // Frame n starts at (n - 1) * dt: frame 1 at 0 and frame 30 at 1.45 s. The clock shows the
        // start of a frame, not its end.
        EXPECT_DOUBLE_EQ(seen[i].realTime, static_cast<double>(i) * 0.05);
        EXPECT_EQ(seen[i].deltaTime, 0.05f);
    }
    EXPECT_EQ(recorder().wokeAt, 21u) << "frame 21 starts at 1.0 s";
}

TEST_F(HeadlessRunnerTest, CallAndSetChangeStateAndADumpShowsTheFrameBefore) {
    // Steps of one frame run in the order listed, before that frame is played. Both dumps at frame
    // 3 therefore show frame 2, yet differ by the calls and the set between them.
    run(Json::array({
            {{"frame", 3}, {"dump", file("before.json")}},
            {{"frame", 3}, {"call", "Probe.Bump"}},
            {{"frame", 3}, {"call", "Q:Probe.Bump"}},
            {{"frame", 3}, {"call", "Q:Probe.Bump"}},
            {{"frame", 3}, {"set", "Q:Probe.target"}, {"value", "P"}},
            {{"frame", 3}, {"dump", file("changed.json")}},
            {{"frame", 4}, {"set", "Probe.speed"}, {"value", 2.5}},
            {{"frame", 5}, {"dump", file("later.json")}},
        }),
        10);
    Json before = dump("before.json"), changed = dump("changed.json"), later = dump("later.json");
    EXPECT_EQ(before["frame"], 2);
    EXPECT_EQ(fieldsOf(before, "P")["count"], 0);
    EXPECT_EQ(changed["frame"], 2);
    EXPECT_EQ(fieldsOf(changed, "Off")["count"], 0) << "calls go to the first active one";
    EXPECT_EQ(fieldsOf(changed, "P")["count"], 1);
    EXPECT_EQ(fieldsOf(changed, "Q")["count"], 2);
    // The target was set by the object's name, and the dump writes the reference back as "P".
    EXPECT_EQ(fieldsOf(changed, "Q")["target"], "P");
    EXPECT_EQ(later["frame"], 4);
    // Set before frame 4 played, so the dump taken at the start of frame 5 holds it.
    EXPECT_EQ(fieldsOf(later, "P")["speed"], 2.5);
}

// One frame after the last sees the whole run; a step further on would never run, and says so
// instead of being dropped.
TEST_F(HeadlessRunnerTest, StepAfterTheLastFrameSeesTheWholeRunAndOneBeyondIsAnError) {
    try {
        // With ten frames to run, 11 is the last frame number a step may have.
        run(Json::array({{{"frame", 11}, {"dump", file("end.json")}},
                         {{"frame", 12}, {"dump", file("beyond.json")}}}),
            10);
        ADD_FAILURE() << "a step beyond the run was dropped without a word";
    } catch (const ScenarioError& error) {
        // The message counts steps from 1 in list order, so the second entry is "step 2".
        EXPECT_NE(std::string(error.what()).find("step 2 (frame 12)"), std::string::npos)
            << error.what();
    }
    // The error does not cost the steps before it: the dump for frame 11 is on disk although run()
    // threw.
    EXPECT_EQ(dump("end.json")["frame"], 10);
    EXPECT_FALSE(wrote("beyond.json"));
}

TEST_F(HeadlessRunnerTest, TouchesReachTheirFrameOnly) {
    // A tap takes two frames: it begins in frame 3 and ends in frame 4 without a second step.
    run(Json::array({{{"frame", 3}, {"tap", {100, 200}}},
                     {{"frame", 6},
                      {"touches",
                       {{{"id", 1}, {"phase", "moved"}, {"x", 5}, {"y", 6}, {"dx", 1}, {"dy", 2}},
                        {{"id", 2}, {"phase", "stationary"}, {"x", 7}, {"y", 8}}}}}}),
        7);
    const auto& seen = recorder().seen;
    // Takes a frame number counted from 1, while seen is indexed from 0: frame 3 is seen[2].
    auto phases = [&](std::size_t frame) {
        std::vector<TouchPhase> found;
        for (const Touch& touch : seen[frame - 1].touches) found.push_back(touch.phase);
        return found;
    };
    using Phases = std::vector<TouchPhase>;
    EXPECT_EQ(phases(2), Phases{});
    EXPECT_EQ(phases(3), Phases{TouchPhase::Began});
    EXPECT_EQ(seen[2].touches[0].position, Vec2(100, 200));
    EXPECT_EQ(phases(4), Phases{TouchPhase::Ended});
    EXPECT_EQ(phases(5), Phases{});
    EXPECT_EQ(phases(6), (Phases{TouchPhase::Moved, TouchPhase::Stationary}));
    EXPECT_EQ(seen[5].touches[0].fingerId, 1);
    EXPECT_EQ(seen[5].touches[0].deltaPosition, Vec2(1, 2));
    // Neither finger was ended in frame 6, yet frame 7 has no touches: a "touches" step holds for
    // its own frame and is not carried on.
    EXPECT_EQ(phases(7), Phases{});
}

TEST_F(HeadlessRunnerTest, PauseReachesComponentsAndQuitEndsTheRun) {
    // Quit comes at the start of frame 5, so four frames are played. The dump listed after it in
    // the same frame is not taken, and the step at frame 7 is dropped without the error that a
    // step beyond a full run gives.
    HeadlessResult result = run(Json::array({{{"frame", 2}, {"pause", true}},
                                             {{"frame", 3}, {"pause", false}},
                                             {{"frame", 5}, {"quit", true}},
                                             {{"frame", 5}, {"dump", file("after-quit.json")}},
                                             {{"frame", 7}, {"dump", file("later.json")}}}),
                                20);
    EXPECT_TRUE(result.quit);
    EXPECT_EQ(result.framesRun, 4);
    EXPECT_FALSE(wrote("after-quit.json"));
    EXPECT_FALSE(wrote("later.json"));
    auto steps = calls.of("P.");
    auto position = [&](const std::string& call) {
        return std::find(steps.begin(), steps.end(), call) - steps.begin();
    };
    EXPECT_LT(position("P.onPause(true)"), position("P.onPause(false)"));
    // The last two calls P receives, in this order: it hears of the quit while still enabled.
    EXPECT_EQ(std::vector<std::string>(steps.end() - 2, steps.end()),
              (std::vector<std::string>{"P.onQuit", "P.onDisable"}));
    EXPECT_EQ(recorder().seen.size(), 4u);
}

// Headless, the wall clock stands still while the game plays and moves only as an "away" step
// says: a pause at the time of leaving, a resume at the time of coming back, backwards too.
TEST_F(HeadlessRunnerTest, AnAwayStepPausesMovesTheWallClockAndResumes) {
    // The second step counts from where the first left the clock: start + 90, then 30 back to
    // start + 60. The 300 frames of 1/60 s would add 5 more if play moved it.
    run(Json::array({{{"frame", 2}, {"away", 90}}, {{"frame", 4}, {"away", -30}}}), 300);
    const double start = Engine::kVirtualWallClockStart;
    const auto& seen =
        session->engine().scene().find("Clock")->getComponent<WallClockRecorder>()->seen;
    // Each "away" step yields two entries, a pause with the old time and a resume with the new
    // one.
    const std::vector<std::pair<bool, double>> expected = {
        {true, start}, {false, start + 90}, {true, start + 90}, {false, start + 60}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(session->engine().wallClock(), start + 60) << "five seconds of play moved it";
}

TEST_F(HeadlessRunnerTest, CallOfAnOperationThatThrowsIsLoggedAndTheRunGoesOn) {
    // Makes P's probe throw from inside Bump, the operation the step calls.
    session->engine().scene().find("P")->getComponent<Probe>()->throwIn = "Bump";
    HeadlessResult result = run(Json::array({{{"frame", 2}, {"call", "P:Probe.Bump"}}}), 5);
    EXPECT_EQ(result.framesRun, 5);
    const auto& lines = session->log().lines();
    // Exactly one line: the failure is reported once, and the frames played after it add nothing.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "warning: Probe on 'P' failed in Bump: probe failed on purpose");
}

}  // namespace
}  // namespace regolith
