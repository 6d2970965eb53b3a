// Component steps against a log of calls: scene load, activation, the frame's order, destroy,
// clones, pause and quit, and a step that throws.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>

#include "engine_fixture.h"

namespace regolith {
namespace {

using Calls = std::vector<std::string>;

// Splits on whitespace of any length; an empty text gives an empty list.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Each component takes all the steps before the next one does: "A.onCreate A.onEnable B...".
Calls perComponent(const std::string& labels, const std::string& steps) {
    Calls calls;
    for (const auto& label : words(labels))
        for (const auto& step : words(steps)) calls.push_back(label + "." + step);
    return calls;
}

// Each step reaches every component before the next step: "A.onStart B.onStart A.onUpdate...".
Calls perStep(const std::string& steps, const std::string& labels) {
    Calls calls;
    for (const auto& step : words(steps))
        for (const auto& label : words(labels)) calls.push_back(label + "." + step);
    return calls;
}

// Takes the left side by value, so a chain of sums can append without changing the lists it was
// given.
Calls operator+(Calls first, const Calls& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The labels of the probes active once the fixture is loaded, in the order their steps are
// expected. Off and Deep are missing because the object A/Off is loaded inactive.
const char* const sceneProbes = "A1 A2 B C";

// Writes "tick.routine" into the call log at each resumption of its routine.
class Ticker : public Component {
  public:
    void onStart() override { startRoutine(Tick()); }

  private:
    Routine Tick() {
        // Each pass logs once and then suspends until the next frame. Without the co_await the
        // loop would never give control back.
        for (;;) {
            engine().findStage<CallLog>()->calls.push_back("tick.routine");
            co_await WaitForNextFrame{};
        }
    }
};

// Sets its target's active flag during its onUpdate of the first frame.
class Toggler : public Component {
  public:
    Ref<SceneObject> target;
    void onUpdate() override {
        // The frame number limits this to one toggle; otherwise the target would flip back in the
        // following frame.
        if (engine().time().frame == 1) target->setActive(!target->activeSelf());
    }
};

// Adds a Probe to its object when it is created.
class Adder : public Component {
  public:
    // This runs while the object's own activation is still under way, so the new Probe could be
    // met both by addComponent and by the activation.
    void onCreate() override { object().addComponent<Probe>(); }
};

class LifecycleTest : public EngineTest {
  protected:
    // The scene is loaded before each test body, so the log already holds the load's onCreate and
    // onEnable calls. Tests about later steps clear it first.
    LifecycleTest() { loadFixture("core_lifecycle"); }
};

TEST_F(LifecycleTest, SceneLoadCreatesThenEnablesEachComponentInFileOrder) {
    EXPECT_EQ(calls.calls, perComponent(sceneProbes, "onCreate onEnable"));
}

TEST_F(LifecycleTest, ObjectInactiveAtLoadIsCreatedAtItsFirstActivation) {
    calls.clear();
    find("A/Off").setActive(true);
    EXPECT_EQ(calls.calls, perComponent("Off Deep", "onCreate onEnable"));

    calls.clear();
    find("A/Off").setActive(false);
    // The second activation must not repeat onCreate, which a component gets once in its life;
    // only onDisable and onEnable follow.
    find("A/Off").setActive(true);
    EXPECT_EQ(calls.calls,
              perComponent("Off Deep", "onDisable") + perComponent("Off Deep", "onEnable"));
}

TEST_F(LifecycleTest, ActivationCascadesToActiveDescendantsInsideSetActive) {
    calls.clear();
    find("A").setActive(false);
    EXPECT_EQ(calls.calls, perComponent("A1 A2 B", "onDisable"));
    EXPECT_TRUE(find("A/B").activeSelf());
    EXPECT_FALSE(find("A/B").activeInHierarchy());

    calls.clear();
    // B is already inactive through A, so this changes only its own flag. That flag is what keeps
    // B out when A comes back on the next line.
    find("A/B").setActive(false);  // under an inactive parent: no step
    find("A").setActive(true);
    EXPECT_EQ(calls.calls, perComponent("A1 A2", "onEnable"));
    find("A/B").setActive(true);
    // The log was not cleared in between, so A1 and A2 are still there from A's activation and
    // only B.onEnable is new.
    EXPECT_EQ(calls.calls, perComponent("A1 A2 B", "onEnable"));
}

TEST_F(LifecycleTest, FrameRunsStartsThenUpdatesThenRoutinesThenLateUpdates) {
    // Added after loading, so the Ticker starts after the four probes of the scene.
    find("C").addComponent<Ticker>();
    calls.clear();
    step();
    // The routine's first stretch runs inside startRoutine(), so its entry lands among the starts
    // and before the first update. From the second frame on it is resumed between updates and late
    // updates.
    EXPECT_EQ(calls.calls, perStep("onStart", sceneProbes) + Calls{"tick.routine"} +
                               perStep("onUpdate", sceneProbes) +
                               perStep("onLateUpdate", sceneProbes));
    calls.clear();
    step();
    EXPECT_EQ(calls.calls, perStep("onUpdate", sceneProbes) + Calls{"tick.routine"} +
                               perStep("onLateUpdate", sceneProbes));
}

TEST_F(LifecycleTest, ActivatedBetweenFramesStartsNextFrameAndUpdatesInCreationOrder) {
    // Uses up the starts of the loaded probes, so the next frame's starts belong to the newly
    // activated ones alone.
    step();
    find("A/Off").setActive(true);
    engine().createObject("Late").addComponent<Probe>();
    calls.clear();
    step();
    // Off and Deep update between B and C although they were activated last: the place comes from
    // when the object was created at load, not from when it was activated.
    EXPECT_EQ(calls.calls, perStep("onStart", "Off Deep Late") +
                               perStep("onUpdate onLateUpdate", "A1 A2 B Off Deep C Late"));
}

TEST_F(EngineTest, ActivatedDuringAnUpdateStartsAtTheNextFrame) {
    registry.component<Toggler>("Toggler").field("target", &Toggler::target);
    loadJson("Main", R"({"objects": [
        {"name": "Toggle", "components": [{"type": "Toggler", "target": "Later"}]},
        {"name": "Later", "active": false, "components": [{"type": "Probe"}]}]})");
    // The target is activated in the middle of this frame's updates. It is created and enabled at
    // once, but gets neither a start nor an update until the next frame.
    step();
    EXPECT_EQ(calls.calls, perComponent("Later", "onCreate onEnable"));
    calls.clear();
    step();
    EXPECT_EQ(calls.calls, perComponent("Later", "onStart onUpdate onLateUpdate"));
}

TEST_F(LifecycleTest, DestroyedObjectIsDisabledAtTheEndOfTheFrameThenGone) {
    // These references are taken while the objects live and are expected to turn empty once they
    // are destroyed.
    Ref<SceneObject> a = &find("A");
    Ref<SceneObject> deep = &find("A/Off/Deep");
    Ref<Probe> b = &component("A/B");
    step();
    engine().destroy(find("A"));
    EXPECT_TRUE(a && b) << "an object stays until the end of the frame";

    calls.clear();
    step();
    ASSERT_GE(calls.calls.size(), 3u);
    // Earlier entries are the frame's ordinary steps, so only the tail is compared. C.onLateUpdate
    // just before it shows that destruction waits for the late updates.
    Calls last(calls.calls.end() - 3, calls.calls.end());
    EXPECT_EQ(last, perComponent("A1 A2 B", "onDisable"));
    EXPECT_EQ(calls.calls[calls.calls.size() - 4], "C.onLateUpdate");
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(b.empty());
    // Deep was never activated, so it logs no onDisable, yet it is destroyed with its ancestor.
    EXPECT_TRUE(deep.empty());
    EXPECT_EQ(scene().find("A"), nullptr);
    EXPECT_EQ(scene().roots().size(), 1u);

    calls.clear();
    step();
    EXPECT_EQ(calls.calls, perStep("onUpdate onLateUpdate", "C"));
}

// Every object is reachable: from the roots or templates, or from a parent that is in the scene.
void expectWellFormed(const Scene& scene) {
    std::set<const SceneObject*> objects;
    for (const auto& object : scene.objects()) objects.insert(object);
    auto holds = [](const std::vector<SceneObject*>& list, const SceneObject* object) {
        return std::find(list.begin(), list.end(), object) != list.end();
    };
    for (const auto& object : scene.objects()) {
        if (SceneObject* parent = object->parent()) {
            // A failed ASSERT returns from this function, so a parent that is gone is compared by
            // address only and its children are never read.
            ASSERT_TRUE(objects.count(parent)) << object->name() << " has a parent that is gone";
            EXPECT_TRUE(holds(parent->children(), object)) << object->name();
        } else {
            EXPECT_TRUE(holds(scene.roots(), object) || holds(scene.templates(), object))
                << object->name();
        }
    }
    for (const SceneObject* root : scene.roots())
        EXPECT_TRUE(objects.count(root)) << "a root is gone";
}

TEST_F(LifecycleTest, DestroyTakesTheSubtreeAsItIsAtTheEndOfTheFrame) {
    step();
    engine().destroy(find("A"));
    // Two changes to the subtree between destroy() and the end of the frame: Late joins it and B
    // leaves it.
    SceneObject& late = engine().createObject("Late", &find("A"));
    late.addComponent<Probe>();
    SceneObject& movedOut = find("A/B");
    movedOut.setParent(nullptr);
    Ref<SceneObject> lateRef = &late, movedOutRef = &movedOut;

    calls.clear();
    step();
    EXPECT_TRUE(lateRef.empty()) << "a child added after destroy() goes with its parent";
    EXPECT_TRUE(movedOutRef.empty()) << "a child marked with its parent goes wherever it moved";
    EXPECT_EQ(calls.of("Late.").back(), "Late.onDisable");
    EXPECT_EQ(calls.of("B.").back(), "B.onDisable");
    expectWellFormed(scene());

    calls.clear();
    step();
    EXPECT_EQ(calls.calls, perStep("onUpdate onLateUpdate", "C"));
}

TEST_F(EngineTest, ComponentAddedWhileItsObjectIsActivatedIsEnabledOnce) {
    registry.component<Adder>("Adder");
    loadJson("Main", R"({"objects": [{"name": "Host", "components": [{"type": "Adder"}]}]})");
    // The Adder logs nothing itself, so every entry is from the Probe it added; a second onEnable
    // would show up here.
    EXPECT_EQ(calls.calls, perComponent("Host", "onCreate onEnable"));
    calls.clear();
    step();
    EXPECT_EQ(calls.calls, perComponent("Host", "onStart onUpdate onLateUpdate"));
}

TEST_F(LifecycleTest, CloneOfATemplateIsCreatedAndEnabledInsideTheCall) {
    step();
    calls.clear();
    SceneObject& crate = engine().clone(*scene().findTemplate("Crate"));
    EXPECT_EQ(calls.calls, perComponent("Crate Lid", "onCreate onEnable"));
    EXPECT_TRUE(crate.activeInHierarchy());
    EXPECT_FALSE(scene().findTemplate("Crate")->activeInHierarchy());

    calls.clear();
    step();
    EXPECT_EQ(calls.calls, perStep("onStart", "Crate Lid") +
                               perStep("onUpdate onLateUpdate", "A1 A2 B C Crate Lid"));

    calls.clear();
    // A/Off is still inactive at this point, so the clone's onCreate is put off as well, not just
    // its onEnable.
    engine().clone(*scene().findTemplate("Crate"), &find("A/Off"));
    EXPECT_TRUE(calls.calls.empty()) << "a clone under an inactive parent waits for activation";
    find("A/Off").setActive(true);
    EXPECT_EQ(calls.calls, perComponent("Off Deep Crate Lid", "onCreate onEnable"));
}

TEST_F(LifecycleTest, PauseAndResumeReachEveryActiveComponent) {
    step();
    calls.clear();
    engine().pause(true);
    engine().pause(false);
    EXPECT_EQ(calls.calls, perStep("onPause(true) onPause(false)", sceneProbes));
}

TEST_F(LifecycleTest, QuitRunsEveryQuitStepThenEveryDisable) {
    step();
    calls.clear();
    engine().quit();
    // C's onQuit comes before A1's onDisable, so a quit step can still rely on every other
    // component being enabled. Off and Deep, never activated, get neither step.
    EXPECT_EQ(calls.calls, perStep("onQuit onDisable", sceneProbes));
}

// EngineTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ThrowingStepTest : public EngineTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ThrowingStepTest, IsLoggedWithTypeAndPathAndTheFrameGoesOn) {
    const std::string step = GetParam();
    // The raw string is closed inside the quotes of "throwIn" and reopened after them, which
    // splices the step's name into the JSON.
    loadJson("Main", R"({"objects": [
        {"name": "Parent", "children": [
            {"name": "Thrower", "components": [{"type": "Probe", "throwIn": ")" +
                         step + R"("}]}]},
        {"name": "Next", "components": [{"type": "Probe"}]}]})");
    // The local string named step hides the member function, hence the explicit this.
    this->step();

    const char* const everyStep = "onCreate onEnable onStart onUpdate onLateUpdate";
    // Probe logs a step before throwing in it, so the failing step is listed too. The full list
    // shows that a throw in onCreate, for example, does not keep the component from its later
    // steps.
    EXPECT_EQ(calls.of("Thrower."), perComponent("Thrower", everyStep));
    EXPECT_EQ(calls.of("Next."), perComponent("Next", everyStep));
    auto warnings = logged("failed in " + step);
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(log().lines());
    EXPECT_EQ(warnings[0],
              "warning: Probe on 'Parent/Thrower' failed in " + step + ": probe failed on purpose");
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, ThrowingStepTest,
                         ::testing::Values("onCreate", "onEnable", "onStart", "onUpdate",
                                           "onLateUpdate"),
                         [](const auto& test) { return std::string(test.param); });

// Objects parented at run time may nest deeper than a scene file can; their paths are built in a
// loop, with an index only where a name repeats among siblings.
TEST_F(LifecycleTest, PathsOfDeeplyNestedObjectsNameEveryStep) {
    SceneObject* parent = &engine().createObject("Chain");
    std::string expected = "Chain";
    for (int depth = 0; depth < 3000; ++depth) {
        // Each Link is an only child, so its name does not repeat among siblings and no index is
        // expected at any of the 3000 levels.
        parent = &engine().createObject("Link", parent);
        expected += "/Link";
    }
    engine().createObject("Twin", parent);
    // The index counts from zero among siblings of the same name, so the second Twin is "Twin[1]".
    SceneObject& second = engine().createObject("Twin", parent);
    EXPECT_EQ(Scene::pathOf(*parent), expected);
    EXPECT_EQ(Scene::pathOf(second), expected + "/Twin[1]");
}

}  // namespace
}  // namespace regolith
