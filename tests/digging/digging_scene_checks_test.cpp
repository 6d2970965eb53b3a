// A quarry that breaks one of its limits is refused at load, with a message that names the file,
// the object, the field and what to change.
#include <gtest/gtest.h>

#include <functional>

#include "digging/quarry_scene_builder.h"
#include "platform/scene_load_error.h"

namespace regolith {
namespace {

// One refused scene: the layout is built first, then breakIt edits the JSON for faults a layout
// cannot express, and the load error must contain the message.
struct BrokenQuarry {
    const char* what;
    QuarryLayout layout;
    std::function<void(Json&)> breakIt;
    const char* message;
};

// For cases whose layout alone breaks the limit.
void noChange(Json&) {}

TEST(DiggingSceneChecks, RefuseAQuarryThatBreaksALimit) {
    // Fields a layout leaves out keep their defaults, places of 3 and 8 rows with three points
    // each, so a case names little beyond what it breaks.
    const BrokenQuarry cases[] = {
        {"rows of unequal length",
         {.rowsPerPlace = {3, 8}},
         [](Json& scene) {
             // Gives Row2 of Place0 a fourth point while Row0 keeps three, hence the 4 and 3 in
             // the message.
             quarryObject(scene, "Places")["children"][0]["children"][2]["children"].push_back(
                 {{"name", "P3"}});
         },
         "object 'Digging', field 'GeneralDiggingParent.child': dig row 'Places/Place0/Row2' has "
         "4 points but 'Places/Place0/Row0' has 3"},
        {"a last place of five rows",
         {.rowsPerPlace = {3, 5}},
         noChange,
         "the last digging place 'Places/Place1' has 5 rows; it needs at least 8"},
        {"fewer ground layers than places",
         {.rowsPerPlace = {3, 3, 8}, .groundLayers = 2},
         noChange,
         "object 'Layers', field 'LayerController._childObject': lists 2 ground layers but "
         "'Digging' has 3 digging places"},
        {"a place without rows",
         {.rowsPerPlace = {0, 8}},
         noChange,
         "digging place 'Places/Place0' has no dig rows"},
        {"rows without points",
         {.rowsPerPlace = {3, 8}, .pointsPerRow = 0},
         noChange,
         "dig row 'Places/Place0/Row0' has no dig points"},
        {"no digging places",
         {.rowsPerPlace = {}, .groundLayers = 0},
         noChange,
         "lists no digging places"},
        {"an approach without points",
         {.approachPoints = 0},
         noChange,
         "object 'Approach', field 'DigFirstChildPoint._child': lists no approach points"},
        {"a truck without its digging places",
         {},
         [](Json& scene) {
             // Index 2 is the TruckDigStateManager, third in the order buildQuarry lists the
             // truck's components; reordering them there would make this edit hit another one.
             quarryObject(scene, "Truck")["components"][2]["generalDigging"] = nullptr;
         },
         "object 'Truck', field 'TruckDigStateManager.generalDigging': must refer to an object"},
        {"a row without its component",
         {.rowsPerPlace = {3, 8}},
         [](Json& scene) {
             // Row4 keeps its points and loses only its component, so the complaint cannot be
             // about an empty row.
             quarryObject(scene, "Places")["children"][1]["children"][4]["components"] =
                 Json::array();
         },
         "dig row 'Places/Place1/Row4' has no DiggingPlaceChildPoint"},
        {"a set truck state",
         {},
         [](Json& scene) {
             // buildQuarry does not write this field; naming it in the scene is what gets refused.
             quarryObject(scene, "Truck")["components"][2]["currentState"] = "DiggingPlace";
         },
         "field 'TruckDigStateManager.currentState': shows the truck's active state and cannot "
         "be set"},
    };
    for (const BrokenQuarry& broken : cases) {
        SCOPED_TRACE(broken.what);
        // Built anew for each case, so one case's edit cannot leak into the next.
        Json scene = buildQuarry(broken.layout);
        broken.breakIt(scene);
        DiggingTestEngine game;
        try {
            game.loadJson("Quarry", scene.dump());
            // Reached only if nothing was thrown. It records the failure without ending the test,
            // so the remaining cases still run.
            ADD_FAILURE() << "the scene loaded";
        } catch (const SceneLoadError& error) {
            // The file name comes from the scene name given to loadJson. It is checked apart from
            // the message, so the table can hold just the telling part of the text.
            EXPECT_NE(std::string(error.what()).find("Quarry.json: "), std::string::npos);
            EXPECT_NE(std::string(error.what()).find(broken.message), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace regolith
