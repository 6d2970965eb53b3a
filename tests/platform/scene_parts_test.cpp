// A scene may name part files (parts/<name>.json beside it) whose templates and objects join it:
// references cross files, and an error in a part names the part's file.
#include <gtest/gtest.h>

#include "platform/engine_fixture.h"

using namespace regolith;

namespace {

// A test engine that can also write part files. Each test makes its own as a local, and must write
// the parts before it loads the scene that lists them.
class PartsEngine : public TestEngine {
  public:
    void writePart(const std::string& name, std::string_view text) {
        // A file stream does not create missing folders, and would fail without a word. Repeating
        // the call for a second part does no harm.
        std::filesystem::create_directories(folder() / "parts");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a load can read it.
        std::ofstream(folder() / "parts" / (name + ".json"), std::ios::binary) << text;
    }
};

TEST(ScenePartsTest, PartObjectsJoinTheSceneAfterItsOwnAndReferencesCrossFiles) {
    PartsEngine t;
    t.writePart("Main.extra", R"({"objects": [{"name": "FromPart",
        "components": [{"type": "Probe", "target": "Own"}]}],
        "templates": [{"name": "PartTemplate"}]})");
    t.loadJson("Main", R"({"parts": ["Main.extra"], "objects": [{"name": "Own",
        "components": [{"type": "Probe", "target": "FromPart"}]}]})");
    // Two roots, not three: the part's template is kept apart from the objects and is found only
    // with the "@" prefix below.
    ASSERT_EQ(t.scene().roots().size(), 2u);
    EXPECT_EQ(t.scene().roots()[0]->name(), "Own");
    // The references run both ways between the files, so neither file could be resolved completely
    // before the other is built.
    EXPECT_EQ(t.component("FromPart").target.get(), &t.find("Own"));
    EXPECT_EQ(t.component("Own").target.get(), &t.find("FromPart"));
    EXPECT_NE(t.scene().find("@PartTemplate"), nullptr);
}

// A part with a "parent" adds its objects as that object's last children, after those it has;
// its own children nest on from there, references into them resolve, and an inactive parent
// keeps them hidden.
TEST(ScenePartsTest, APartWithAParentAddsItsObjectsUnderThatObject) {
    PartsEngine t;
    t.writePart("Main.rows1", R"({"parent": "Layer", "objects": [{"name": "Row1",
        "children": [{"name": "Brick", "components": [{"type": "Probe", "target": "Own"}]}]}]})");
    // Row2 points into Row1, which comes from the part listed before it, and uses the full path
    // from the root, not one relative to the part's parent.
    t.writePart("Main.rows2", R"({"parent": "Layer", "objects": [{"name": "Row2",
        "components": [{"type": "Probe", "target": "Layer/Row1/Brick"}]}]})");
    t.loadJson("Main", R"({"parts": ["Main.rows1", "Main.rows2"], "objects": [
        {"name": "Own"}, {"name": "Layer", "active": false, "children": [{"name": "Row0"}]}]})");
    // Row1 and Row2 must not appear as roots as well.
    ASSERT_EQ(t.scene().roots().size(), 2u);
    const auto& rows = t.find("Layer").children();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->name(), "Row0");
    EXPECT_EQ(rows[1]->name(), "Row1");
    EXPECT_EQ(rows[2]->name(), "Row2");
    EXPECT_EQ(t.component("Layer/Row1/Brick").target.get(), &t.find("Own"));
    EXPECT_EQ(t.component("Layer/Row2").target.get(), &t.find("Layer/Row1/Brick"));
    // Brick itself is not switched off; it is hidden only through Layer, two levels up.
    EXPECT_FALSE(t.find("Layer/Row1/Brick").activeInHierarchy());
}

// References wait for every file to be built; one that then fails names the file, object and
// field it was read at, not the file read last.
TEST(ScenePartsTest, AFailedReferenceNamesWhereItWasRead) {
    PartsEngine t;
    // The broken reference sits in the middle file, between the scene and Main.b, whose own
    // references are good. Blaming the first or the last file read would therefore fail the test.
    t.writePart("Main.a", R"({"objects": [{"name": "A",
        "children": [{"name": "Child", "components": [{"type": "Probe", "target": "Gone"}]}]}]})");
    t.writePart("Main.b", R"({"objects": [{"name": "B",
        "components": [{"type": "Probe", "target": "A"}]}]})");
    try {
        t.loadJson("Main", R"({"parts": ["Main.a", "Main.b"], "objects": [{"name": "Own",
            "components": [{"type": "Probe", "target": "B"}]}]})");
        ADD_FAILURE() << "loaded with a reference to nothing";
    } catch (const SceneLoadError& error) {
        // File, object, field and reason are matched as one text, so their order and punctuation
        // are checked too.
        EXPECT_NE(std::string(error.what())
                      .find("parts/Main.a.json: object 'A/Child', field 'Probe.target': refers to "
                            "'Gone'"),
                  std::string::npos)
            << error.what();
    }
}

TEST(ScenePartsTest, ABadPartIsRefusedNamingItsFile) {
    struct Case {
        // The raw JSON value for "parts", brackets included, so that a case can also pass
        // something that is not a list.
        const char* parts;
        // Written to Main.bad in every case, even where the list names another part or none that
        // is valid.
        const char* partText;
        const char* expected;
    };
    // The cases cover errors inside a part, names that could lead out of the parts folder, a part
    // listing parts of its own, an absent file, and a parent that is unknown or not a path. In the
    // raw strings a double backslash is JSON's escape for a single one.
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
        {R"(["Main.bad"])", R"({"parent": "Nowhere", "objects": [{"name": "X"}]})",
         "parts/Main.bad.json: \"parent\" 'Nowhere' is not an object of the scene or of an "
         "earlier part"},
        {R"(["Main.bad"])", R"({"parent": 3, "objects": []})",
         "parts/Main.bad.json: \"parent\" must be the path of an object of an earlier file"},
        {R"(["Main.bad"])", R"({"parent": "", "objects": []})", "\"parent\" must be the path"},
        {R"("Main.bad")", "{}", "\"parts\" must be a list"},
    };
    for (const Case& each : cases) {
        // A new engine for each case, so no scene carries over from the one before.
        PartsEngine t;
        t.writePart("Main.bad", each.partText);
        try {
            // The scene's own object list is empty, so the error can only come from the parts, and
            // no object exists that "Nowhere" could match.
            t.loadJson("Main", std::string(R"({"objects": [], "parts": )") + each.parts + "}");
            ADD_FAILURE() << "loaded with parts " << each.parts;
        } catch (const SceneLoadError& error) {
            EXPECT_NE(std::string(error.what()).find(each.expected), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
