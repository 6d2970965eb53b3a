// The frame's per-frame and late steps walk only awake components, in creation order across
// types: interleaved types keep their order, a component shown again during the walk runs this
// frame only if its place is still ahead, and one hidden before its first frame is never visited
// until it is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine_fixture.h"

namespace regolith {
namespace {

using Calls = std::vector<std::string>;

// Logs its per-frame step under "<object>.echo"; has no late step.
class Echo : public Component {
  public:
    void onUpdate() override {
        engine().findStage<CallLog>()->calls.push_back(object().name() + ".echo");
    }
};

// Shows its targets during its per-frame step once armed.
class Shower : public Component {
  public:
    std::vector<Ref<SceneObject>> targets;
    bool armed = false;
    void onUpdate() override {
        if (!armed) return;
        armed = false;
        for (const auto& target : targets) target->setActive(true);
    }
};

// Logs its per-frame step under "<object>.relay"; once armed, shows and hides its targets.
class Relay : public Component {
  public:
    std::vector<Ref<SceneObject>> show, hide;
    bool armed = false;
    void onUpdate() override {
        engine().findStage<CallLog>()->calls.push_back(object().name() + ".relay");
        if (!armed) return;
        armed = false;
        for (const auto& target : show) target->setActive(true);
        for (const auto& target : hide) target->setActive(false);
    }
};

class StepScheduleTest : public EngineTest {
  protected:
    StepScheduleTest() {
        registry.component<Echo>("Echo");
        registry.component<Shower>("Shower").field("targets", &Shower::targets);
        registry.component<Relay>("Relay").field("show", &Relay::show).field("hide", &Relay::hide);
    }

    // R0..R23, a Relay each, made one after another: side by side in their pool's block, where
    // a walk finds long runs by place rather than through its list.
    void loadRelays(const std::string& fifth, const std::string& afterFifth = "") {
        std::string objects;
        for (int i = 0; i < kRelays; ++i) {
            objects += std::string(i ? ", " : "") + R"({"name": "R)" + std::to_string(i) +
                       R"(", "components": [{"type": "Relay")" + (i == 5 ? ", " + fifth : "") +
                       "}]}";
            if (i == 5 && !afterFifth.empty()) objects += ", " + afterFifth;
        }
        loadJson("Main", R"({"objects": [)" + objects + "]}");
        step();
    }
    static constexpr int kRelays = 24;
    // The relays' steps in order, but for those left out.
    static Calls relaysBut(std::initializer_list<int> leftOut) {
        Calls expected;
        for (int i = 0; i < kRelays; ++i)
            if (std::find(leftOut.begin(), leftOut.end(), i) == leftOut.end())
                expected.push_back("R" + std::to_string(i) + ".relay");
        return expected;
    }
};

TEST_F(StepScheduleTest, TypesInterleavedInTheFileRunInFileOrder) {
    loadJson("Main", R"({"objects": [
        {"name": "A", "components": [{"type": "Probe"}, {"type": "Echo"}]},
        {"name": "B", "components": [{"type": "Echo"}]},
        {"name": "C", "components": [{"type": "Probe"}]},
        {"name": "D", "components": [{"type": "Echo"}, {"type": "Probe"}]}]})");
    step();
    calls.clear();
    step();
    EXPECT_EQ(calls.calls,
              (Calls{"A.onUpdate", "A.echo", "B.echo", "C.onUpdate", "D.echo", "D.onUpdate",
                     "A.onLateUpdate", "C.onLateUpdate", "D.onLateUpdate"}));
}

TEST_F(StepScheduleTest, ShownDuringTheWalkRunsThisFrameOnlyWhereTheWalkHasNotPassed) {
    loadJson("Main", R"({"objects": [
        {"name": "Behind", "components": [{"type": "Probe"}]},
        {"name": "Switch", "components": [{"type": "Shower", "targets": ["Behind", "Ahead"]}]},
        {"name": "Ahead", "components": [{"type": "Probe"}]},
        {"name": "Last", "components": [{"type": "Echo"}]}]})");
    step();
    find("Behind").setActive(false);
    find("Ahead").setActive(false);
    step();
    calls.clear();
    component<Shower>("Switch").armed = true;
    step();
    EXPECT_EQ(calls.calls, (Calls{"Behind.onEnable", "Ahead.onEnable", "Ahead.onUpdate",
                                  "Last.echo", "Behind.onLateUpdate", "Ahead.onLateUpdate"}));
    calls.clear();
    step();
    EXPECT_EQ(calls.calls, (Calls{"Behind.onUpdate", "Ahead.onUpdate", "Last.echo",
                                  "Behind.onLateUpdate", "Ahead.onLateUpdate"}));
}

TEST_F(StepScheduleTest, HiddenBeforeItsFirstFrameRunsNothingUntilShown) {
    loadJson("Main", R"({"objects": [
        {"name": "Early", "components": [{"type": "Probe"}]},
        {"name": "Hidden", "components": [{"type": "Probe"}]},
        {"name": "Late", "components": [{"type": "Probe"}]}]})");
    find("Hidden").setActive(false);
    calls.clear();
    step(3);
    EXPECT_TRUE(calls.of("Hidden").empty());
    calls.clear();
    find("Hidden").setActive(true);
    step();
    EXPECT_EQ(calls.calls, (Calls{"Hidden.onEnable", "Hidden.onStart", "Early.onUpdate",
                                  "Hidden.onUpdate", "Late.onUpdate", "Early.onLateUpdate",
                                  "Hidden.onLateUpdate", "Late.onLateUpdate"}));
}

TEST_F(StepScheduleTest, OneThrowingComponentInASpanLeavesTheOthersOfItsTypeRunning) {
    loadJson("Main", R"({"objects": [
        {"name": "A", "components": [{"type": "Probe"}]},
        {"name": "B", "components": [{"type": "Probe", "throwIn": "onUpdate"}]},
        {"name": "C", "components": [{"type": "Probe"}]}]})");
    step();
    calls.clear();
    step();
    EXPECT_EQ(calls.of(""), (Calls{"A.onUpdate", "B.onUpdate", "C.onUpdate", "A.onLateUpdate",
                                   "B.onLateUpdate", "C.onLateUpdate"}));
}

// P, a Probe made between R5 and R6, is not in the relays' pool: R5 and R6 are still neighbours
// there, and the run of relays must stop for P when R5 shows it.
TEST_F(StepScheduleTest, ALongRunOfOneTypeTakesInWhatItsMembersShowAndHideAtTheirPlaces) {
    loadRelays(R"("show": ["R2", "P", "R20"], "hide": ["R12"])",
               R"({"name": "P", "components": [{"type": "Probe"}]})");
    for (const char* hidden : {"R2", "P", "R20"}) find(hidden).setActive(false);
    step();
    calls.clear();
    component<Relay>("R5").armed = true;
    step();
    Calls expected = relaysBut({2, 12});
    expected.insert(expected.begin() + 5, {"P.onEnable", "P.onUpdate"});  // right after R5
    expected.push_back("P.onLateUpdate");
    EXPECT_EQ(calls.calls, expected);
    calls.clear();
    step();
    expected = relaysBut({12});
    expected.insert(expected.begin() + 6, "P.onUpdate");
    expected.push_back("P.onLateUpdate");
    EXPECT_EQ(calls.calls, expected);
}

TEST_F(StepScheduleTest, AComponentInAFreedSlotRunsInItsCreationOrderNotItsPlaceInMemory) {
    loadRelays(R"("show": [])");
    engine().destroy(find("R3"));
    step();
    engine().createObject("New").addComponent<Relay>();
    step(2);
    calls.clear();
    step();
    Calls expected = relaysBut({3});
    expected.push_back("New.relay");
    EXPECT_EQ(calls.calls, expected);
}

// Hidden members keep their places in the list and are passed over; once they are a good part of
// it they are dropped and merged back as they are shown; one destroyed while hidden is dropped
// before its slot is taken again; objects made at run time come after every member. Whatever the
// list holds, each frame runs exactly the shown relays, in creation order.
TEST_F(StepScheduleTest, HidingShowingMakingAndDestroyingKeepCreationOrder) {
    loadRelays(R"("show": [])");
    std::vector<std::string> made;  // in creation order, after R0..R23
    struct Frame {
        std::vector<int> hide, show, destroy;
        int make;
    };
    const Frame frames[] = {
        {{3, 4, 20}, {}, {}, 0},                    // asleep in place
        {{}, {3}, {}, 1},                           // one wakes where it stood; one made
        {{0, 1, 2, 5, 6, 7, 8, 9, 10}, {}, {}, 0},  // more than a quarter asleep: dropped
        {{}, {0, 2, 8}, {}, 2},                     // merged back at their places
        {{13}, {1, 4, 5, 6, 7, 9, 10}, {}, 0},      // asleep amid a long run
        {{}, {}, {13}, 0},                          // destroyed while asleep
        {{}, {}, {}, 2},                            // the first made takes its slot
        {{}, {20}, {}, 0},
    };
    std::set<std::string> gone;
    for (const Frame& frame : frames) {
        for (int i : frame.hide) find("R" + std::to_string(i)).setActive(false);
        for (int i : frame.show) find("R" + std::to_string(i)).setActive(true);
        for (int i : frame.destroy) {
            engine().destroy(find("R" + std::to_string(i)));
            gone.insert("R" + std::to_string(i));
        }
        for (int i = 0; i < frame.make; ++i) {
            made.push_back("N" + std::to_string(made.size()));
            engine().createObject(made.back()).addComponent<Relay>();
        }
        calls.clear();
        step();
        Calls expected;
        for (int i = 0; i < kRelays; ++i) {
            const std::string name = "R" + std::to_string(i);
            if (!gone.contains(name) && find(name).activeSelf())
                expected.push_back(name + ".relay");
        }
        for (const std::string& name : made) expected.push_back(name + ".relay");
        EXPECT_EQ(calls.calls, expected) << "frame " << (&frame - frames);
    }
}

}  // namespace
}  // namespace regolith
