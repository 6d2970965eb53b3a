// The frame's per-frame and late steps walk only awake components, in creation order across
// types: interleaved types keep their order, a component shown again during the walk runs this
// frame only if its place is still ahead, and one hidden before its first frame is never visited
// until it is shown.
#include <gtest/gtest.h>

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

class StepScheduleTest : public EngineTest {
  protected:
    StepScheduleTest() {
        registry.component<Echo>("Echo");
        registry.component<Shower>("Shower").field("targets", &Shower::targets);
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

}  // namespace
}  // namespace regolith
