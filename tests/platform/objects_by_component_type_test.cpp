// The index the checks of a built scene walk: each object holding one of the asked types (or a
// type derived from one) once, in creation order, templates included.
#include "platform/objects_by_component_type.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine_fixture.h"

namespace regolith {
namespace {

class Marker : public Component {};
class Unheld : public Component {};
template <int N>
class Kind : public Component {};
template <int N>
void addKind(SceneObject& object) {
    object.addComponent<Kind<N>>();
}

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

// More types taking turns than the index keeps at hand: each type's holders are its own still.
TEST_F(IndexTest, KeepsEachTypesHoldersApartWhenManyTypesTakeTurns) {
    loadJson("Main", R"({"objects": []})");
    const std::vector<void (*)(SceneObject&)> kinds{addKind<0>, addKind<1>, addKind<2>,
                                                    addKind<3>, addKind<4>, addKind<5>};
    std::vector<std::vector<std::string>> expected(kinds.size());
    for (std::size_t i = 0; i < 5 * kinds.size(); ++i) {
        SceneObject& object = engine().createObject("O" + std::to_string(i));
        kinds[i % kinds.size()](object);
        expected[i % kinds.size()].push_back(object.name());
    }
    EXPECT_EQ(holders<Kind<0>>(), expected[0]);
    EXPECT_EQ(holders<Kind<3>>(), expected[3]);
    EXPECT_EQ(holders<Kind<5>>(), expected[5]);
    std::vector<std::string> both = expected[1];
    both.insert(both.end(), expected[4].begin(), expected[4].end());
    std::sort(both.begin(), both.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(a.substr(1)) < std::stoi(b.substr(1));
    });
    EXPECT_EQ((holders<Kind<1>, Kind<4>>()), both) << "merged in creation order";
}

// Holders are found in the pools, in slot order: a freed slot taken by a later object's
// component must not list that object before the earlier ones, and a component attached from
// elsewhere, in no pool, is found too.
TEST_F(IndexTest, ListsHoldersInCreationOrderWhenASlotIsTakenAgainAndFromOutsideThePools) {
    loadJson("Main", R"({"objects": []})");
    std::vector<SceneObject*> made;
    for (const char* name : {"A", "B", "C"}) {
        made.push_back(&engine().createObject(name));
        made.back()->addComponent<Kind<0>>();
    }
    engine().destroy(*made[0]);
    step();
    engine().createObject("D").addComponent<Kind<0>>();  // in A's slot, before B's
    engine().createObject("E").attach(std::make_unique<Kind<0>>());
    engine().createObject("F").addComponent<Kind<0>>();
    using Paths = std::vector<std::string>;
    EXPECT_EQ(holders<Kind<0>>(), (Paths{"B", "C", "D", "E", "F"}));
}

}  // namespace
}  // namespace regolith
