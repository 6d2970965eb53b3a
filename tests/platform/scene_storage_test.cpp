// The scene's storage: components in per-type pools whose slots are reused without old handles
// coming back to life, the transform table's change marks reaching watched descendants however
// often a parent moves, and end-of-frame removal keeping the creation order of what stays.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/ref.h"

namespace regolith {
namespace {

class Tally : public Component {
  public:
    explicit Tally(int start = 0) : value(start) {}
    int value;
};

std::vector<int> talliesOf(Scene& scene) {
    std::vector<int> values;
    for (const Tally& tally : scene.each<Tally>()) values.push_back(tally.value);
    return values;
}

TEST_F(EngineTest, APoolReusesAFreedSlotAndOldReferencesStayEmpty) {
    loadJson("Main", R"({"objects": []})");
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 3; ++i) objects.push_back(&engine().createObject("T" + std::to_string(i)));
    for (int i = 0; i < 3; ++i) objects[i]->addComponent<Tally>(i);
    Tally* middle = objects[1]->getComponent<Tally>();
    Ref<Tally> old = middle;
    EXPECT_EQ(talliesOf(scene()), (std::vector<int>{0, 1, 2}));

    engine().destroy(*objects[1]);
    step();
    EXPECT_TRUE(old.empty());
    EXPECT_EQ(talliesOf(scene()), (std::vector<int>{0, 2}));

    Tally& reused = engine().createObject("T3").addComponent<Tally>(3);
    EXPECT_EQ(&reused, middle) << "the freed slot is taken, in place";
    EXPECT_TRUE(old.empty()) << "the new component has a new generation";
    EXPECT_EQ(talliesOf(scene()), (std::vector<int>{0, 3, 2})) << "pool order is slot order";
}

TEST_F(EngineTest, AWatchedGrandchildIsListedForEveryChangeItHasNotBeenSeenSince) {
    loadJson("Main", R"({"objects": [{"name": "Truck", "children": [
        {"name": "Bed", "children": [{"name": "Brick"}]}]}]})");
    SceneObject& truck = find("Truck");
    SceneObject& brick = find("Truck/Bed/Brick");
    brick.watchTransform(true);
    std::uint32_t seen = brick.transformVersion();
    for (int round = 0; round < 3; ++round) {
        truck.setPosition(Vec3(float(round + 1), 0, 0));
        truck.setRotation(fromEuler(Vec3(0, 10.0f * float(round + 1), 0)));
        ASSERT_EQ(scene().movedWatched().size(), 1u) << "round " << round;
        EXPECT_NE(brick.transformVersion(), seen);
        seen = brick.transformVersion();
        EXPECT_FLOAT_EQ(brick.position().x, float(round + 1));
        scene().clearMovedWatched();
    }
    find("Truck/Bed").setLocalScale(Vec3(2, 2, 2));
    EXPECT_EQ(scene().movedWatched().size(), 1u);
    EXPECT_NE(brick.transformVersion(), seen);
    brick.watchTransform(false);
}

TEST_F(EngineTest, DestroyedObjectsLeaveTheRestInCreationOrder) {
    loadJson("Main", R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"name": "C"}]},
                                     {"name": "D"}, {"name": "E"}]})");
    SceneObject& f = engine().createObject("F");
    engine().destroy(find("E"));
    engine().destroy(find("B"));
    find("B/C").setParent(&f);  // left its destroyed parent: destroyed all the same
    step();
    std::vector<std::string> names;
    for (const auto& object : scene().objects()) names.push_back(object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "D", "F"}));
}

}  // namespace
}  // namespace regolith
