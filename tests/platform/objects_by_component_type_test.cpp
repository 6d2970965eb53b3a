// The index the checks of a built scene walk: each object holding one of the asked types (or a
// type derived from one) once, in creation order, templates included.
#include "platform/objects_by_component_type.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace regolith {
namespace {

class Marker : public Component {};
class Unheld : public Component {};

class IndexTest : public EngineTest {
  protected:
    IndexTest() { registry.component<Marker>("Marker"); }

    template <class... Types>
    std::vector<std::string> holders() {
        std::vector<std::string> paths;
        ObjectsByComponentType(scene()).forEachObjectWith<Types...>(
            [&](SceneObject& object) { paths.push_back(Scene::pathOf(object)); });
        return paths;
    }
};

TEST_F(IndexTest, VisitsEachHolderOnceInCreationOrder) {
    // Templates are built before the objects, children right after their parent's components.
    loadJson("Main", R"({"templates": [{"name": "T", "components": [{"type": "Probe"}]}],
        "objects": [
            {"name": "A", "components": [{"type": "Probe"}, {"type": "Probe"}],
             "children": [{"name": "K", "components": [{"type": "Probe"}]}]},
            {"name": "B", "components": [{"type": "Marker"}]},
            {"name": "C", "components": [{"type": "Marker"}, {"type": "Probe"}]},
            {"name": "D"}]})");
    using Paths = std::vector<std::string>;
    EXPECT_EQ(holders<Probe>(), (Paths{"@T", "A", "A/K", "C"}));
    EXPECT_EQ(holders<CountedComponent>(), (Paths{"@T", "A", "A/K", "C"})) << "a derived type";
    EXPECT_EQ(holders<Marker>(), (Paths{"B", "C"}));
    EXPECT_EQ((holders<Marker, Probe>()), (Paths{"@T", "A", "A/K", "B", "C"}));
    EXPECT_EQ(holders<Unheld>(), Paths{}) << "a type no object holds";
}

}  // namespace
}  // namespace regolith
