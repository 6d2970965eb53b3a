// A scene may name part files (parts/<name>.json beside it) whose templates and objects join it:
// references cross files, and an error in a part names the part's file.
#include <gtest/gtest.h>

#include "platform/engine_fixture.h"

using namespace regolith;

namespace {

// Runs scene loads from real files on disk: each test writes its part files into the engine's
// folder, then loads a main scene that lists them, and checks either the joined scene or the text
// of the SceneLoadError. A part must be written before the load that names it, because loading is
// what reads it.
class PartsEngine : public TestEngine {
  public:
    void writePart(const std::string& name, std::string_view text) {
        std::filesystem::create_directories(folder() / "parts");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a following loadJson looks for it.
        std::ofstream(folder() / "parts" / (name + ".json"), std::ios::binary) << text;
    }
};

TEST(ScenePartsTest, PartObjectsJoinTheSceneAfterItsOwnAndReferencesCrossFiles) {
    PartsEngine t;
    t.writePart("Main.extra", R"({"objects": [{"name": "FromPart",
        "components": [{"type": "Probe", "target": "Own"}]}],
        "templates": [{"name": "PartTemplate"}]})");
    // The two targets point at each other across the files, so neither file could be resolved
    // alone, whichever was read first.
    t.loadJson("Main", R"({"parts": ["Main.extra"], "objects": [{"name": "Own",
        "components": [{"type": "Probe", "target": "FromPart"}]}]})");
    // An assertion, since the next line indexes the roots. Two also means the part's template is
    // not counted as a root.
    ASSERT_EQ(t.scene().roots().size(), 2u);
    EXPECT_EQ(t.scene().roots()[0]->name(), "Own");
    EXPECT_EQ(t.component("FromPart").target.get(), &t.find("Own"));
    EXPECT_EQ(t.component("Own").target.get(), &t.find("FromPart"));
    // Templates are looked up by name behind an "@".
    EXPECT_NE(t.scene().find("@PartTemplate"), nullptr);
}

// References wait for every file to be built; one that then fails names the file, object and
// field it was read at, not the file read last.
TEST(ScenePartsTest, AFailedReferenceNamesWhereItWasRead) {
    PartsEngine t;
    t.writePart("Main.a", R"({"objects": [{"name": "A",
        "children": [{"name": "Child", "components": [{"type": "Probe", "target": "Gone"}]}]}]})");
    // This reference and Own's both resolve, leaving Gone as the only failure, and it sits in a
    // part that is not the last listed.
    t.writePart("Main.b", R"({"objects": [{"name": "B",
        "components": [{"type": "Probe", "target": "A"}]}]})");
    try {
        t.loadJson("Main", R"({"parts": ["Main.a", "Main.b"], "objects": [{"name": "Own",
            "components": [{"type": "Probe", "target": "B"}]}]})");
        ADD_FAILURE() << "loaded with a reference to nothing";
    } catch (const SceneLoadError& error) {
        EXPECT_NE(std::string(error.what())
                      .find("parts/Main.a.json: object 'A/Child', field 'Probe.target': refers to "
                            "'Gone'"),
                  std::string::npos)
            << error.what();
    }
}

TEST(ScenePartsTest, ABadPartIsRefusedNamingItsFile) {
    struct Case {
        // Raw JSON for the value of "parts", brackets included, so a case can also give something
        // that is not a list.
        const char* parts;
        const char* partText;
        // Only a piece of the message, matched anywhere in it.
        const char* expected;
    };
    const Case cases[] = {
        {R"(["Main.bad"])", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})",
         "parts/Main.bad.json: object 'X': unknown component type 'Nope'"},
        {R"(["Main.bad"])", R"({"objects": [{"name": "X",
            "components": [{"type": "Probe", "target": "Missing"}]}]})",
         "parts/Main.bad.json: object 'X', field 'Probe.target'"},
        {R"(["Main.bad"])", R"({"objects": [}")", "parts/Main.bad.json: syntax error"},
        {R"(["../Main.bad"])", "{}", "must be a plain name"},
        {R"(["..\\Main.bad"])", "{}", "must be a plain name"},
        {R"([".."])", "{}", "must be a plain name"},
        {R"([""])", "{}", "must be a plain name"},
        {R"([7])", "{}", "must be a plain name"},
        {R"(["Main.bad"])", R"({"objects": [], "parts": ["Main.bad"]})",
         "parts/Main.bad.json: unknown key 'parts' (a scene part has"},
        {R"(["Missing"])", "{}", "parts/Missing.json: cannot be read"},
        {R"("Main.bad")", "{}", "\"parts\" must be a list"},
    };
    for (const Case& each : cases) {
        PartsEngine t;
        // Written for every case under the same name, even where the list names another file:
        // "Missing" fails because only Main.bad.json exists.
        t.writePart("Main.bad", each.partText);
        try {
            // For [7] the scene becomes {"objects": [], "parts": [7]}.
            t.loadJson("Main", std::string(R"({"objects": [], "parts": )") + each.parts + "}");
            ADD_FAILURE() << "loaded with parts " << each.parts;
        } catch (const SceneLoadError& error) {
            EXPECT_NE(std::string(error.what()).find(each.expected), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
