// Scene files: every kind of field read, bad files refused with one message naming the file, the
// object and the field, nothing of a refused scene left alive, and scene names that are refused.
#include "platform/scene_loader.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/scene_load_error.h"

namespace regolith {
namespace {

// A/B holds a Probe with the given fields; C holds nothing.
std::string probeOnB(const std::string& fields) {
    // The fields are spliced in right after `"type": "Probe", `, so the argument must hold at
    // least one `"key": value` pair and no trailing comma. For example `"count": 11` becomes a
    // component with the type Probe and a count of 11, at path "A/B"; an empty argument would
    // leave a dangling comma and turn the case into a syntax error.
    return R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", )" +
           fields + R"(}]}]}, {"name": "C"}]})";
}

// `depth` objects each the only child of the one before.
std::string nestedChildren(int depth) {
    // The openers come first, then one "]}" for each of them, so the innermost object has an empty
    // child list. A depth of 2 gives N holding one N. Each object costs two JSON levels, its
    // braces and its child list, plus two for the outer document: 33 objects make 68 levels, still
    // under the JSON limit of 100, so the object limit is the one that answers.
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return R"({"objects": [)" + text + "]}";
}

// One object sets every kind of value at once. It comes before Z and before its own child Kid, so
// its references can only resolve if the lookup waits until the later objects exist.
TEST_F(EngineTest, EveryKindOfFieldIsRead) {
    loadJson("Main", R"({"objects": [
        {"name": "A", "tag": "Truck", "active": false, "position": [1, 2, 3],
         "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "Probe", "label": "a", "throwIn": "", "count": 10, "speed": 0.5,
                         "flag": true, "tint": "#FF000080", "offset": [0, 1, 0], "mode": "Busy",
                         "target": "Z", "partner": "Z", "targets": ["Z", "A/Kid", null]}],
         "children": [{"name": "Kid"}]},
        {"name": "Z", "components": [{"type": "Probe"}]}]})");
    SceneObject& a = find("A");
    EXPECT_EQ(a.tag(), "Truck");
    EXPECT_FALSE(a.activeSelf());
    EXPECT_EQ(a.localPosition(), Vec3(1, 2, 3));
    // A quarter turn about y must carry the forward direction onto +x. The rotation is computed in
    // floating point, so the test allows a small distance rather than asking for equality.
    EXPECT_LT(distance(a.forward(), Vec3(1, 0, 0)), 1e-5f);
    EXPECT_EQ(a.localScale(), Vec3(2, 2, 2));
    const Probe& probe = *a.getComponent<Probe>();
    EXPECT_EQ(probe.label, "a");
    EXPECT_EQ(probe.count, 10);
    EXPECT_FLOAT_EQ(probe.speed, 0.5f);
    EXPECT_TRUE(probe.flag);
    // The last two hex digits are alpha: 80 is 128, hence 128 / 255, while FF gives exactly 1.
    EXPECT_EQ(probe.tint, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(probe.offset, Vec3(0, 1, 0));
    EXPECT_EQ(probe.mode, ProbeMode::Busy);
    EXPECT_EQ(probe.target.get(), &find("Z")) << "references may point forward";
    EXPECT_EQ(probe.partner.get(), &component("Z"));
    // The null entry keeps its place as an empty reference, so the list has three items and not
    // two. The assertion stops the test before a shorter list is indexed.
    ASSERT_EQ(probe.targets.size(), 3u);
    EXPECT_EQ(probe.targets[1].get(), &find("A/Kid"));
    EXPECT_TRUE(probe.targets[2].empty());
}

TEST_F(EngineTest, ObjectsNestThirtyTwoLevelsDeep) {
    loadJson("Main", nestedChildren(32));
    // The path starts with one name and the loop adds 31 more, which makes 32 names, the deepest
    // object allowed. The case ObjectsNestedTooDeep goes one further and must fail.
    std::string deepest = "N";
    for (int i = 1; i < 32; ++i) deepest += "/N";
    EXPECT_NE(scene().find(deepest), nullptr);
}

// One refused scene: the text to load and the pieces its error message must contain.
struct BadScene {
    // Also becomes the suffix of the generated test's name, so it must be unique in the list and
    // made of letters, digits and underscores.
    const char* name;
    std::string text;
    // Each piece is searched for separately, so their order in the message does not matter.
    std::vector<std::string> mentions;  // besides the file
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const BadScene& c, std::ostream* os) {
    *os << c.name;
}

class BadSceneTest : public EngineTest, public ::testing::WithParamInterface<BadScene> {
  protected:
    BadSceneTest() {
        // Registered in the constructor, so the check is in place before a test body loads
        // anything. It looks up a finished object by path, and stays silent for scenes without a
        // "Forbidden" root.
        registry.sceneCheck([](Scene& scene, LoadContext& context) {
            if (SceneObject* forbidden = scene.find("Forbidden")) {
                // The place has to be set before failing, because the message takes its object and
                // field from it.
                context.at(Scene::pathOf(*forbidden), "name");
                context.fail("rename it: no object may be called Forbidden");
            }
        });
    }
};

TEST_P(BadSceneTest, IsRefusedWithOneMessageAndLeavesNothingAlive) {
    // Components are counted before the load, so the comparison at the end catches ones built
    // before the error was found and not destroyed again, as with the two probes of
    // RefusedByASceneCheck.
    const int liveBefore = CountedComponent::live;
    std::string message;
    try {
        loadJson("Bad", GetParam().text);
        // Returns from the test at once, so a scene that loads by mistake is not also reported for
        // every missing piece of an empty message.
        FAIL() << "the scene loaded";
    } catch (const SceneLoadError& error) {
        message = error.what();
    }
    EXPECT_NE(message.find("Bad.json"), std::string::npos) << message;
    for (const auto& mention : GetParam().mentions)
        EXPECT_NE(message.find(mention), std::string::npos) << message << "\nlacks: " << mention;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    // No scene was loaded earlier in this test, so one present now could only be the refused one.
    EXPECT_FALSE(engine().hasScene());
    EXPECT_EQ(CountedComponent::live, liveBefore);
}

// Cases that sit on a limit have a partner that loads: a count of 11 is refused here while 10
// passes in EveryKindOfFieldIsRead, and 33 nested objects are refused while 32 pass. When adding a
// case, list the object and field it should name as well as the reason, or a message that points
// at the wrong place would still pass.
INSTANTIATE_TEST_SUITE_P(
    SceneLoader, BadSceneTest,
    ::testing::Values(
        BadScene{"SyntaxError", R"({"objects": [{"name": "A",, }]})", {"syntax error", "line 1"}},
        BadScene{"UnknownTopLevelKey", R"({"object": []})", {"unknown key 'object'"}},
        BadScene{"UnknownObjectKey",
                 R"({"objects": [{"name": "A", "colour": "#FF0000"}]})",
                 {"object 'A'", "unknown key 'colour'"}},
        BadScene{"MissingRootName",
                 R"({"objects": [{"components": []}]})",
                 {"object '?'", "non-empty \"name\""}},
        BadScene{"MissingChildName",
                 R"({"objects": [{"name": "A", "children": [{"name": ""}]}]})",
                 {"object 'A/?'", "non-empty \"name\""}},
        // Names join into paths: "B/C" under "A" would be found as a C under a B.
        BadScene{"SlashInAName",
                 R"({"objects": [{"name": "A", "children": [{"name": "B/C"}]}]})",
                 {"object 'A/?'", "neither \"/\""}},
        BadScene{"NulInAName", R"({"objects": [{"name": "A\u0000B"}]})", {"nor a NUL"}},
        BadScene{
            "UnknownComponentType",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Prob"}]}]}]})",
            {"object 'A/B'", "unknown component type 'Prob'"}},
        BadScene{"UnknownField",
                 probeOnB(R"("colour": 1)"),
                 {"object 'A/B'", "field 'Probe.colour'", "has no field 'colour'", "label"}},
        // A component's type may come after its fields; it is still found before any is read.
        BadScene{"UnknownFieldBeforeTheType",
                 R"({"objects": [{"name": "A", "components": [{"colour": 1, "type": "Probe"}]}]})",
                 {"object 'A'", "field 'Probe.colour'", "has no field 'colour'"}},
        BadScene{"ComponentWithoutAType",
                 R"({"objects": [{"name": "A", "components": [{"label": "x"}]}]})",
                 {"object 'A'", "a component needs a \"type\""}},
        BadScene{"EmptyComponent",
                 R"({"objects": [{"name": "A", "components": [{}]}]})",
                 {"object 'A'", "a component needs a \"type\""}},
        BadScene{"TextForANumber",
                 probeOnB(R"("count": "three")"),
                 {"object 'A/B'", "field 'Probe.count'", "expected a number"}},
        BadScene{"FractionForAWholeNumber",
                 probeOnB(R"("count": 2.5)"),
                 {"field 'Probe.count'", "whole number"}},
        BadScene{
            "NumberForABool", probeOnB(R"("flag": 1)"), {"field 'Probe.flag'", "true or false"}},
        BadScene{
            "ShortVector", probeOnB(R"("offset": [1, 2])"), {"field 'Probe.offset'", "[x, y, z]"}},
        BadScene{"BadColour", probeOnB(R"("tint": "red")"), {"field 'Probe.tint'", "#RRGGBB"}},
        BadScene{"UnknownEnumerator",
                 probeOnB(R"("mode": "Sleepy")"),
                 {"field 'Probe.mode'", "Idle", "Busy", "\"Sleepy\""}},
        BadScene{"NumberForAReference",
                 probeOnB(R"("target": 5)"),
                 {"field 'Probe.target'", "object path"}},
        BadScene{"TextForAList",
                 probeOnB(R"("targets": "C")"),
                 {"field 'Probe.targets'", "expected a list"}},
        BadScene{"BadPosition",
                 R"({"objects": [{"name": "A", "position": "up"}]})",
                 {"object 'A'", "field 'position'"}},
        BadScene{"ReferenceToNothing",
                 probeOnB(R"("target": "A/Nowhere")"),
                 {"object 'A/B'", "field 'Probe.target'", "'A/Nowhere'"}},
        BadScene{"ListReferenceToNothing",
                 probeOnB(R"("targets": ["C", "Nowhere"])"),
                 {"object 'A/B'", "field 'Probe.targets'", "'Nowhere'"}},
        BadScene{"ReferenceToAnObjectWithoutTheComponent",
                 probeOnB(R"("partner": "C")"),
                 {"object 'A/B'", "field 'Probe.partner'", "'C' has no component"}},
        BadScene{"TemplatePathOutsideATemplate",
                 probeOnB(R"("target": "~/Lid")"),
                 {"field 'Probe.target'", "only templates"}},
        BadScene{"AboveTheLimit",
                 probeOnB(R"("count": 11)"),
                 {"object 'A/B'", "field 'Probe.count'", "above the largest allowed, 10"}},
        BadScene{"BelowTheLimit",
                 probeOnB(R"("speed": -0.5)"),
                 {"object 'A/B'", "field 'Probe.speed'", "below the smallest allowed, 0"}},
        // Only readFile() puts a scene's parts beside it: a file cannot smuggle in its own.
        BadScene{
            "ReadPartsInTheFile", R"({"objects": [], "$parts": [{}]})", {"unknown key '$parts'"}},
        BadScene{"ReadPartsAsText", R"({"objects": [], "$parts": "x"})", {"unknown key '$parts'"}},
        BadScene{"InjectedPartDocument",
                 R"({"objects": [], "$parts": [{"file": "Other.json",
                     "document": {"objects": [{"name": "Injected"}]}}]})",
                 {"unknown key '$parts'"}},
        BadScene{"NumberBeyondADouble", probeOnB(R"("speed": 1e309)"), {"cannot be read as JSON"}},
        BadScene{"TenThousandNestedLists",
                 probeOnB(R"("targets": )" + std::string(10000, '[') + std::string(10000, ']')),
                 {"nest deeper than 100 levels"}},
        BadScene{"ObjectsNestedTooDeep",
                 nestedChildren(33),
                 {"object 'N/N/N/", "objects nest deeper than 32 levels"}},
        BadScene{
            "FourThousandNestedObjects", nestedChildren(4000), {"nest deeper than 100 levels"}},
        BadScene{"RefusedByASceneCheck",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]},
                                 {"name": "Forbidden", "components": [{"type": "Probe"}]}]})",
                 {"object 'Forbidden'", "field 'name'", "no object may be called Forbidden"}}),
    [](const auto& test) { return std::string(test.param.name); });

// The parameter picks the way of loading: true for in the background, false for at the next step.
class RefusedSwitchTest : public EngineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RefusedSwitchTest, KeepsTheCurrentScene) {
    const bool inBackground = GetParam();
    // Set before the load begins; the same number is used below to step just far enough for the
    // load to finish.
    backgroundLoadFrames = 3;
    writeScene("Broken", probeOnB(R"("count": 11)"));
    loadFixture("core_switch_to");
    // Taken once the current scene is up, so its own components are part of the count. A lower
    // number afterwards would mean the running scene lost some, a higher one that the refused
    // scene left some behind.
    const int liveBefore = CountedComponent::live;
    if (inBackground) {
        // Bad content must not throw from either call, unlike a bad name: an exception here would
        // fail the test. The refusal shows up in the log, and the handle still has to report that
        // it is done.
        auto load = engine().loadSceneAsync("Broken");
        step(backgroundLoadFrames);
        EXPECT_TRUE(load->isDone());
    } else {
        engine().loadScene("Broken");
        step();
    }
    EXPECT_EQ(scene().name(), "core_switch_to");
    EXPECT_EQ(CountedComponent::live, liveBefore);
    auto warnings = logged("Broken.json");
    // Exactly one line may name the file, so a failure reported twice is caught too. The assertion
    // also guards the access to the first entry below.
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(log().lines());
    EXPECT_NE(warnings[0].find("above the largest allowed"), std::string::npos) << warnings[0];

    // Forgets the calls made while the load was pending, so that the next frame stands alone. It
    // must hold one update and one late update, which shows that the old scene goes on running and
    // is not started again.
    calls.clear();
    step();
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"New.onUpdate", "New.onLateUpdate"}));
}

INSTANTIATE_TEST_SUITE_P(SceneLoader, RefusedSwitchTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "InBackground" : "AtOnce"; });

class RefusedNameTest : public EngineTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedNameTest, IsRefusedByEveryWayOfLoading) {
    // Real files behind the names, so that only the name check stands in the way.
    std::filesystem::create_directories(folder() / "sub");
    std::ofstream(folder() / "sub" / "Outside.json") << R"({"objects": []})";
    loadFixture("core_switch_to");
    std::string name = GetParam();
    // The parameters are fixed before the fixture has a folder, so the marker, 8 characters long,
    // is swapped here for the folder's own name. The path then climbs out and back in to the real
    // core_switch_to file.
    if (auto marker = name.find("{folder}"); marker != std::string::npos)
        name.replace(marker, 8, folder().filename().string());
    // Runs one way of loading and expects the call itself to throw. A call that accepts the name
    // is recorded without ending the test, so the remaining ways are still tried.
    auto expectRefused = [&](const std::function<void()>& load, const char* how) {
        try {
            load();
            ADD_FAILURE() << how << " accepted '" << name << "'";
        } catch (const SceneLoadError& error) {
            // The quotes matter for the empty name: a search for nothing would match any message,
            // a search for two quotes in a row does not.
            EXPECT_NE(std::string(error.what()).find("'" + name + "'"), std::string::npos)
                << error.what();
        }
    };
    expectRefused([&] { engine().loadScene(name); }, "loadScene");
    expectRefused([&] { engine().loadSceneAsync(name); }, "loadSceneAsync");
    expectRefused([&] { engine().start(name); }, "start");
    // Gives a load that was queued in spite of the exception time to finish, so that it would show
    // as a changed scene.
    step(40);
    EXPECT_EQ(scene().name(), "core_switch_to");
}

// No name generator is passed, so the tests are numbered: slashes, dots and an empty text cannot
// be part of a test name.
INSTANTIATE_TEST_SUITE_P(SceneLoader, RefusedNameTest,
                         ::testing::Values("Missing", "sub/Outside", "sub\\Outside",
                                           "../{folder}/core_switch_to", "..", ""));

}  // namespace
}  // namespace regolith
