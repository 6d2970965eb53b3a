// Timed routines: the first step, waits for a frame, for seconds of virtual time and for another
// routine, and routines stopped by deactivation, also from inside their own step.
#include <gtest/gtest.h>

#include <functional>

#include "engine_fixture.h"

namespace regolith {
namespace {

using Trace = std::vector<std::string>;

// Runs the routines below; each writes "<what>@<frame>" into the test's trace.
class Runner : public Component {
  public:
    // Borrowed from the test, so the notes can still be read after this component is destroyed. It
    // must be set before any routine starts, because note() does not check it.
    Trace* trace = nullptr;
    // These hooks let a test act from inside a chosen phase of the frame; an empty one is skipped.
    std::function<void(Runner&)> inUpdate;
    std::function<void(Runner&)> inLateUpdate;

    void onUpdate() override {
        if (inUpdate) inUpdate(*this);
    }
    void onLateUpdate() override {
        if (inLateUpdate) inLateUpdate(*this);
    }
    // The frame is read when the step runs, so an entry shows when something happened and not just
    // that it did.
    void note(const std::string& what) {
        trace->push_back(what + "@" + std::to_string(engine().time().frame));
    }

    // With 0 frames the loop is skipped and the routine ends inside its first step, without ever
    // waiting.
    Routine NextFrames(int frames) {
        note("begin");
        for (int i = 0; i < frames; ++i) {
            co_await WaitForNextFrame{};
            note("frame");
        }
        note("end");
    }
    Routine Seconds(double seconds) {
        note("begin");
        co_await WaitForSeconds{seconds};
        note("woke");
    }
    // The child's first step runs inside startRoutine, before the co_await, so its "begin" follows
    // "parent" in the same frame. A child that has already ended by then does not hold the parent
    // up.
    Routine Parent(int childFrames) {
        note("parent");
        co_await startRoutine(NextFrames(childFrames));
        note("parent resumed");
    }
    Routine Failing() {
        note("begin");
        // This wait moves the throw into a later step, when the parent is already waiting on this
        // routine.
        co_await WaitForNextFrame{};
        throw std::runtime_error("routine failed on purpose");
    }
    Routine ParentOfFailing() {
        note("parent");
        co_await startRoutine(Failing());
        note("parent resumed");
    }
    Routine Awaiting(RoutineHandle other) {
        note("waiting");
        co_await other;
        note("wait over");
    }
    // It has no end of its own, so it disappears from the running count only when something stops
    // it.
    Routine Forever() {
        for (;;) {
            note("tick");
            co_await WaitForNextFrame{};
        }
    }
    // The action is taken by value because the coroutine keeps its own copy across the wait; a
    // reference to a temporary would dangle. Without waitFirst the action runs inside
    // startRoutine, before the caller has a handle.
    Routine Act(std::function<void(Runner&)> action, bool waitFirst) {
        note("before");
        if (waitFirst) co_await WaitForNextFrame{};
        action(*this);
        // Stopping does not cut a step short: the code after the action still runs, and the
        // routine ends at the wait below.
        note("acted");
        co_await WaitForNextFrame{};
        note("never");
    }
};

class RoutineTest : public EngineTest {
  protected:
    RoutineTest() {
        registry.component<Runner>("Runner");
        // R sits under Host so that tests can stop its routines through the object itself or
        // through its parent.
        loadJson("Main", R"({"objects": [{"name": "Host", "children": [{"name": "R"}]}]})");
        runner = &find("Host/R").addComponent<Runner>();
        runner->trace = &trace;
    }
    std::size_t running() { return engine().routines().count(); }

    Trace trace;
    Runner* runner;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceUpToTheFirstWait) {
    step(2);
    RoutineHandle handle = runner->startRoutine(runner->NextFrames(1));
    // No frame has run since the call, so the note carries frame 2, the last one stepped.
    EXPECT_EQ(trace, (Trace{"begin@2"}));
    EXPECT_TRUE(handle.running());
    step();
    EXPECT_EQ(trace, (Trace{"begin@2", "frame@3", "end@3"}));
    EXPECT_FALSE(handle.running());

    trace.clear();
    // The routine has finished by the time startRoutine returns, so its handle is never seen
    // running.
    EXPECT_FALSE(runner->startRoutine(runner->NextFrames(0)).running());
    EXPECT_EQ(trace, (Trace{"begin@3", "end@3"}));
}

TEST_F(RoutineTest, NextFrameWaitResumesAtTheNextFramesRoutineStep) {
    runner->inUpdate = [](Runner& r) {
        r.note("update");
        if (r.engine().time().frame == 2) r.startRoutine(r.NextFrames(2));
    };
    runner->inLateUpdate = [](Runner& r) { r.note("late"); };
    step(4);
    // Routines are resumed between onUpdate and onLateUpdate. The one started in frame 2's update
    // runs its first step there and is not resumed again in that frame, so its first "frame" is at
    // 3.
    EXPECT_EQ(trace, (Trace{"update@1", "late@1", "update@2", "begin@2", "late@2", "update@3",
                            "frame@3", "late@3", "update@4", "frame@4", "end@4", "late@4"}));
}

struct SecondsCase {
    int startFrame;  // started in this frame's onUpdate
    double seconds;
    int wakeFrame;  // the first frame whose start time is at or past start + seconds
};

void PrintTo(const SecondsCase& c, std::ostream* os) {
    *os << "started at frame " << c.startFrame << ", waits " << c.seconds << " s";
}

class SecondsWaitTest : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(SecondsWaitTest, ResumesAtTheFirstFrameAtOrPastTheWakeTime) {
    const SecondsCase wait = GetParam();
    runner->inUpdate = [wait](Runner& r) {
        if (r.engine().time().frame == static_cast<std::uint64_t>(wait.startFrame))
            r.startRoutine(r.Seconds(wait.seconds));
    };
    // Stops one frame short of the expected wake, where only "begin" may be present; the single
    // step after it must bring "woke". Together they rule out waking early as well as late.
    step(wait.wakeFrame - 1);
    EXPECT_EQ(trace, (Trace{"begin@" + std::to_string(wait.startFrame)}));
    step();
    EXPECT_EQ(trace.back(), "woke@" + std::to_string(wait.wakeFrame));
}

// The rows fit 60 frames per second: 0.5 s is 30 frames, so a start at 1 wakes at 31. 0.49 s is
// 29.4 frames and rounds up to the same 31, while 0.51 s is 30.6 and wakes at 32. A wait of 0
// still costs one frame.
INSTANTIATE_TEST_SUITE_P(Routine, SecondsWaitTest,
                         ::testing::Values(SecondsCase{1, 0.5, 31}, SecondsCase{1, 0.49, 31},
                                           SecondsCase{1, 0.51, 32}, SecondsCase{10, 0.5, 40},
                                           SecondsCase{5, 1.0 / 60.0, 6}, SecondsCase{1, 0, 2}));

struct NestedCase {
    int childFrames;
    int framesToRun;
    Trace expected;
};

void PrintTo(const NestedCase& c, std::ostream* os) {
    *os << c.childFrames << " child frames, " << c.framesToRun << " run";
}

class NestedRoutineTest : public RoutineTest, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(NestedRoutineTest, ParentResumesWhenTheChildEnds) {
    step();
    runner->startRoutine(runner->Parent(GetParam().childFrames));
    // May be 0 frames: then the parent and child must both have finished inside startRoutine.
    step(GetParam().framesToRun);
    EXPECT_EQ(trace, GetParam().expected);
    EXPECT_EQ(running(), 0u);
}

// In the second row the child ends in frame 3 and the parent goes on in that same frame, with no
// frame lost between them.
INSTANTIATE_TEST_SUITE_P(
    Routine, NestedRoutineTest,
    ::testing::Values(
        NestedCase{0, 0, {"parent@1", "begin@1", "end@1", "parent resumed@1"}},
        NestedCase{
            2, 3, {"parent@1", "begin@1", "frame@2", "frame@3", "end@3", "parent resumed@3"}}));

TEST_F(RoutineTest, WaitOnARoutineThatFailsOrIsStoppedEndsAtTheNextRoutineStep) {
    step();
    runner->startRoutine(runner->ParentOfFailing());
    step();
    EXPECT_EQ(trace, (Trace{"parent@1", "begin@1"}));
    // The exception is logged once and does not come out of step().
    EXPECT_EQ(logged("failed in routine: routine failed on purpose").size(), 1u);
    // A child that ends normally frees its parent in the same frame; after a failure in frame 2
    // the parent goes on in frame 3.
    step();
    EXPECT_EQ(trace.back(), "parent resumed@3");

    trace.clear();
    Runner& other = engine().createObject("Other").addComponent<Runner>();
    other.trace = &trace;
    // The inner startRoutine is evaluated first as an argument, so "tick@3" comes before
    // "waiting@3".
    runner->startRoutine(runner->Awaiting(other.startRoutine(other.Forever())));
    step();
    // The object lasts until the end of the next frame, so it still ticks in frame 5, and the
    // waiting routine is released in frame 6.
    engine().destroy(other.object());
    step();
    EXPECT_EQ(trace, (Trace{"tick@3", "waiting@3", "tick@4", "tick@5"}));
    step();
    EXPECT_EQ(trace.back(), "wait over@6");
    EXPECT_EQ(running(), 0u);
}

TEST_F(RoutineTest, RoutineOnAnInactiveObjectIsRefused) {
    // Only the parent is switched off; R counts as inactive because of its ancestor.
    find("Host").setActive(false);
    RoutineHandle handle = runner->startRoutine(runner->Forever());
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(running(), 0u);
    // Not even the first step ran, or "tick" would be here.
    EXPECT_TRUE(trace.empty());
    auto warnings = logged("Runner");
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(log().lines());
    EXPECT_NE(warnings[0].find("'Host/R'"), std::string::npos) << warnings[0];
    // Destroying the host and running on shows that the refused routine is not kept and run later.
    engine().destroy(find("Host"));
    step(3);
    EXPECT_TRUE(trace.empty());
}

// The actions take the fixture as an argument because the table is built before any test object
// exists.
struct StopCase {
    const char* name;
    std::function<void(TestEngine&)> stop;
    std::function<void(TestEngine&)> restart;  // null: nothing is left to restart
    int framesStillRunning = 0;                // a destroyed object goes at the end of the frame
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class StoppedRoutineTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppedRoutineTest, IsNeverResumedAgain) {
    runner->startRoutine(runner->Forever());
    runner->startRoutine(runner->Seconds(0.1));
    runner->startRoutine(runner->Parent(100));
    step(2);
    // Four, not three: Parent has started a child of its own. Seconds(0.1) needs 6 frames and is
    // still waiting after 2.
    EXPECT_EQ(running(), 4u);

    GetParam().stop(*this);
    // Lets a destroyed object tick through its last frame before the notes are counted; a
    // deactivated one gets no such frame.
    step(GetParam().framesStillRunning);
    const std::size_t notes = trace.size();
    // Twenty frames outlast the 6 of the timed wait, so a wait left behind would show up.
    step(20);
    EXPECT_EQ(running(), 0u);
    if (GetParam().restart) {
        // Switching the object on again must not revive its old routines.
        GetParam().restart(*this);
        step(20);
    }
    EXPECT_EQ(trace.size(), notes) << ::testing::PrintToString(trace);
}

INSTANTIATE_TEST_SUITE_P(
    Routine, StoppedRoutineTest,
    ::testing::Values(StopCase{"DeactivatedObject",
                               [](TestEngine& fixture) { fixture.find("Host/R").setActive(false); },
                               [](TestEngine& fixture) { fixture.find("Host/R").setActive(true); }},
                      StopCase{"DeactivatedParent",
                               [](TestEngine& fixture) { fixture.find("Host").setActive(false); },
                               [](TestEngine& fixture) { fixture.find("Host").setActive(true); }},
                      StopCase{"DestroyedObject",
                               [](TestEngine& fixture) {
                                   fixture.engine().destroy(fixture.find("Host"));
                               },
                               nullptr, 1}),
    [](const auto& test) { return std::string(test.param.name); });

struct SelfStopCase {
    const char* name;
    std::function<void(Runner&)> action;
    // Chooses where the action happens: in a step resumed by the engine (true) or in the first
    // step, inside startRoutine (false).
    bool waitFirst;
};

void PrintTo(const SelfStopCase& c, std::ostream* os) {
    *os << c.name;
}

class SelfStoppingRoutineTest : public RoutineTest,
                                public ::testing::WithParamInterface<SelfStopCase> {};

TEST_P(SelfStoppingRoutineTest, StopsAtItsNextWaitWithoutCrashing) {
    step();
    runner->startRoutine(runner->Act(GetParam().action, GetParam().waitFirst));
    step(5);
    // The routine starts after frame 1, so waiting first moves the action to frame 2.
    const std::string acted = GetParam().waitFirst ? "acted@2" : "acted@1";
    EXPECT_EQ(trace, (Trace{"before@1", acted}));
    EXPECT_EQ(running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Routine, SelfStoppingRoutineTest,
    ::testing::Values(
        SelfStopCase{"DeactivatesItsObject", [](Runner& r) { r.object().setActive(false); }, true},
        SelfStopCase{"DeactivatesItsObjectInTheFirstStep",
                     [](Runner& r) { r.object().setActive(false); }, false},
        SelfStopCase{"DeactivatesItsParent",
                     [](Runner& r) { r.object().parent()->setActive(false); }, true},
        SelfStopCase{"DestroysItsObject", [](Runner& r) { r.engine().destroy(r.object()); }, true},
        SelfStopCase{"DeactivatesThenReactivatesItsObject",
                     [](Runner& r) {
                         // Off and on within one step: the object is active again at the next
                         // wait, yet the routine must end. Looking only at the active state there
                         // would miss it.
                         r.object().setActive(false);
                         r.object().setActive(true);
                     },
                     true}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace regolith
