// The frame loop every front end shares: the fixed steps that a display's frame times are worth,
// the step clock the game reads, the battery saver's pace, and a game session played through the
// loop at uneven frame times, recorded, then replayed by the headless runner to the same state.
#include "app/frame_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "app/headless_runner.h"
#include "app/input_recorder.h"
#include "app/scenario.h"
#include "app/state_dump.h"
#include "platform/engine_fixture.h"
#include "platform/ui_system.h"

namespace regolith {
namespace {

using Json = nlohmann::json;

constexpr double kStep = FrameLoop::kStep;

// Touches, back presses and pauses for given steps (1 for the first), as a front end would hand
// them over; counts the steps it was asked for.
class ScriptedInput final : public FrameLoop::StepInput {
  public:
    explicit ScriptedInput(FrameLoop& loop) : loop_(loop) {}

    std::map<long, std::vector<Touch>> touches;
    std::map<long, bool> pauses;
    std::vector<long> backs;
    long asked = 0;

    void fill(FrameInput& input) override {
        const long step = ++asked;
        if (auto pause = pauses.find(step); pause != pauses.end()) loop_.pause(pause->second);
        if (auto found = touches.find(step); found != touches.end()) input.touches = found->second;
        input.back = std::find(backs.begin(), backs.end(), step) != backs.end();
    }

    void tap(long step, Vec2 at) {
        touches[step] = {Touch{0, TouchPhase::Began, at, {0, 0}}};
        touches[step + 1] = {Touch{0, TouchPhase::Ended, at, {0, 0}}};
    }

  private:
    FrameLoop& loop_;
};

SessionConfig quietSession(const std::filesystem::path& scenes = REGOLITH_ASSET_DIR "/scenes") {
    SessionConfig config;
    config.sceneFolder = scenes;
    config.echoLog = false;
    return config;
}

struct PacingCase {
    const char* name;
    std::vector<double> frameMs;  // when each shown frame begins
    std::vector<int> steps;       // the steps each runs
};

class FramePacingTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacingTest, EachFrameRunsTheWholeStepsItsTimeIsWorthOnTheStepClock) {
    const PacingCase& pacing = GetParam();
    Session session(quietSession(REGOLITH_TEST_DIR "/app/fixtures"));
    FrameLoop loop(session);
    loop.start("WindowProbe");
    ScriptedInput input(loop);
    std::vector<int> ran;
    for (double ms : pacing.frameMs) ran.push_back(loop.advance(ms / 1000.0, input));
    EXPECT_EQ(ran, pacing.steps);
    EXPECT_EQ(input.asked, loop.steps()) << "the front end is asked for input once a step";
    const FrameTime& time = session.engine().time();
    EXPECT_EQ(time.frame, static_cast<std::uint64_t>(loop.steps()));
    EXPECT_EQ(time.deltaTime, static_cast<float>(kStep));
    EXPECT_EQ(time.realTime, static_cast<double>(loop.steps() - 1) * kStep)
        << "the game's clock is the steps', not the display's";
}

constexpr double k = 1000.0 / 60.0;  // one step in milliseconds

INSTANTIATE_TEST_SUITE_P(
    Displays, FramePacingTest,
    ::testing::Values(
        PacingCase{"At60Hz", {0, k, 2 * k, 3 * k, 4 * k}, {1, 1, 1, 1, 1}},
        // Neither frames a hair slow nor a late wake and an early one make a frame of none or two.
        PacingCase{"At59_94Hz", {0, 16.683, 33.367, 50.05, 66.733, 83.417}, {1, 1, 1, 1, 1, 1}},
        PacingCase{"LateThenEarly", {0, k, 2 * k + 3.3, 3 * k}, {1, 1, 1, 1}},
        PacingCase{"At120Hz", {0, k / 2, k, 1.5 * k, 2 * k, 2.5 * k}, {1, 0, 1, 0, 1, 0}},
        PacingCase{"BatterySaverAt30Hz", {0, 2 * k, 4 * k, 6 * k}, {1, 2, 2, 2}},
        // A stall steps a quarter of a second, no more: the game falls behind, never spirals.
        PacingCase{"Stall", {0, k, 5000 + k, 5000 + 2 * k}, {1, 1, 15, 1}},
        PacingCase{"ClockGoingBack", {100, 50, 50 + k}, {1, 0, 1}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(FrameLoopTest, TimeHeldWhileTheGameIsAwayIsNoPlay) {
    Session session(quietSession(REGOLITH_TEST_DIR "/app/fixtures"));
    FrameLoop loop(session);
    loop.start("WindowProbe");
    ScriptedInput input(loop);
    loop.advance(0, input);
    loop.holdClock(60);  // a minute minimised
    EXPECT_EQ(loop.advance(60 + kStep, input), 1);
    EXPECT_EQ(loop.steps(), 2);
}

TEST(FrameLoopTest, TheBatterySaverHalvesTheFramePaceFromTheFrameAfterItChanges) {
    Session session(quietSession(REGOLITH_TEST_DIR "/app/fixtures"));
    FrameLoop loop(session);
    loop.start("WindowProbe");
    EXPECT_FALSE(loop.batterySaver());
    EXPECT_DOUBLE_EQ(loop.frameInterval(), kStep);
    session.settings().setInt("batterySaver", 1);
    EXPECT_TRUE(loop.batterySaver());
    EXPECT_DOUBLE_EQ(loop.frameInterval(), 2 * kStep);
    session.settings().setFloat("score", 5);  // another key: the saver stays as it is
    EXPECT_TRUE(loop.batterySaver());
    session.settings().setInt("batterySaver", 0);
    EXPECT_FALSE(loop.batterySaver());
}

TEST(FrameLoopTest, StartsInTheNamedSceneElseTheIntroElseTheDemo) {
    Session game(quietSession());
    EXPECT_EQ(FrameLoop::startScene(game.engine().catalog(), ""), "Velkor");
    EXPECT_EQ(FrameLoop::startScene(game.engine().catalog(), "SampleScene"), "SampleScene");
    Session fixtures(quietSession(REGOLITH_TEST_DIR "/app/fixtures"));
    EXPECT_EQ(FrameLoop::startScene(fixtures.engine().catalog(), ""), "Demo");
}

// The game scene played as a window plays it: frames at uneven times (a jittery 60 Hz display,
// a 120 Hz stretch, a stall), a rental bought with a tap, a drag over the site, the back button,
// a pause and a resume. The recording, replayed headless, reaches the very same state.
TEST(FrameLoopTest, AnUnevenlyPacedSessionRecordedReplaysHeadlessToTheSameState) {
    TempFolder folder("frame-loop");
    const auto recording = folder.path() / "session.json";
    const glm::ivec2 screen{540, 960};
    Json played;
    long steps = 0;
    {
        Session session(quietSession());
        session.settings().setFloat("score", 250);  // a store from an earlier session
        InputRecorder recorder(recording, 1);
        FrameLoop loop(session);
        loop.recordInto(&recorder);
        loop.setScreenSize(screen);
        loop.start("SampleScene");
        ScriptedInput input(loop);
        // The rent button lies at 360..510 x 25..150 (y up) on a 540x960 screen.
        input.tap(60, {435, 90});
        for (int i = 0; i <= 8; ++i)
            input.touches[100 + i] = {Touch{0, i == 0 ? TouchPhase::Began : TouchPhase::Moved,
                                            Vec2(150 + 10 * i, 340 - 10 * i),
                                            i == 0 ? Vec2(0, 0) : Vec2(10, -10)}};
        input.touches[109] = {Touch{0, TouchPhase::Ended, {230, 260}, {0, 0}}};
        input.backs = {150};
        input.pauses = {{170, true}, {185, false}};
        std::mt19937 jitter(7);
        std::uniform_real_distribution<double> late(-0.003, 0.004);
        double now = 0;
        for (int frame = 0; frame < 260; ++frame) {
            now += frame >= 80 && frame < 120 ? kStep / 2 : kStep + late(jitter);
            if (frame == 200) now += 2.0;
            loop.advance(now, input);
        }
        steps = loop.steps();
        recorder.finish(steps);
        played = dumpState(session.engine());
        session.shutdown();
    }
    ASSERT_GT(steps, 240);
    auto levelScore = [](const Json& objects) {
        for (const Json& object : objects)
            if (object["path"] == "HUD/ScorePanel")
                for (const Json& component : object["components"])
                    if (component["type"] == "UIScript") return component["fields"]["levelScore"];
        return Json();
    };
    ASSERT_EQ(levelScore(played["objects"]), 2) << "the tap did not buy the rental";

    Scenario scenario = Scenario::readFile(recording, kStep);
    ASSERT_TRUE(scenario.seconds && scenario.dt);
    Session replay(quietSession());
    for (const auto& [key, value] : scenario.floats.items())
        replay.settings().setFloat(key, value.get<float>());
    for (const auto& [key, value] : scenario.ints.items())
        replay.settings().setInt(key, value.get<int>());
    replay.engine().findStage<UiSystem>()->setScreenSize(Vec2(screen));
    replay.engine().start(scenario.scene);
    HeadlessRun run;
    run.dt = *scenario.dt;
    run.frames = static_cast<long>(std::llround(*scenario.seconds / *scenario.dt));
    run.scenario = &scenario;
    EXPECT_EQ(HeadlessRunner(replay, run).run().framesRun, steps);
    const Json replayed = dumpState(replay.engine());
    EXPECT_EQ(replayed["frame"], played["frame"]);
    EXPECT_EQ(replayed["time"], played["time"]);
    EXPECT_EQ(replayed["settings"], played["settings"]);
    EXPECT_EQ(replayed["log"], played["log"]);
    // Object by object, so that a difference names the object.
    ASSERT_EQ(replayed["objects"].size(), played["objects"].size());
    int differing = 0;
    for (std::size_t i = 0; i < played["objects"].size() && differing < 3; ++i)
        if (replayed["objects"][i] != played["objects"][i]) {
            ++differing;
            ADD_FAILURE() << "differs after the replay: " << played["objects"][i]["path"];
        }
    EXPECT_EQ(replayed["statics"], played["statics"]);
    EXPECT_EQ(replayed["sdk"], played["sdk"]);
    EXPECT_TRUE(replayed == played) << "the dumps differ";
}

}  // namespace
}  // namespace regolith
