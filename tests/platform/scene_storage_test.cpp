// The scene's storage: components and objects in pools whose slots are reused without old handles
// coming back to life or old state showing through, change marks reaching watched descendants
// however often a parent moves, and end-of-frame removal keeping the creation order of what stays.
#include <gtest/gtest.h>

#include <algorithm>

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

// The first few components are kept in the object itself, more on the heap: the order holds
// across that boundary, and the next object in the slot sees none of the last one's.
TEST_F(EngineTest, AnObjectKeepsItsComponentsInOrderAndAFreedSlotShowsNoneOfThem) {
    loadJson("Main", R"({"objects": []})");
    SceneObject& many = engine().createObject("Many");
    for (int i = 0; i < 7; ++i) many.addComponent<Tally>(i);
    std::vector<int> values;
    for (Component* component : many.components())
        values.push_back(static_cast<Tally*>(component)->value);
    EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(many.getComponent<Tally>()->value, 0);

    engine().destroy(many);
    step();
    SceneObject& next = engine().createObject("Next");
    next.addComponent<Tally>(9);
    EXPECT_EQ(&next, &many) << "the freed slot is taken";
    ASSERT_EQ(next.components().size(), 1u);
    EXPECT_EQ(next.getComponent<Tally>()->value, 9);
}

// Tables and pools grow by blocks cut from larger room: what was made first stays where it was
// and as it was while thousands more are made beside it, and a walk of the pool sees each once.
TEST_F(EngineTest, ThousandsOfObjectsAndComponentsStayInPlaceAsTheScenesStorageGrows) {
    loadJson("Main", R"({"objects": []})");
    const int count = 3000;
    std::vector<SceneObject*> objects;
    std::vector<Tally*> tallies;
    for (int i = 0; i < count; ++i) {
        objects.push_back(&engine().createObject("Object " + std::to_string(i)));
        tallies.push_back(&objects.back()->addComponent<Tally>(i));
    }
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(objects[i]->name(), "Object " + std::to_string(i));
        ASSERT_EQ(tallies[i]->value, i);
        ASSERT_EQ(&tallies[i]->object(), objects[i]);
    }
    std::vector<int> expected(count);
    for (int i = 0; i < count; ++i) expected[i] = i;
    EXPECT_EQ(talliesOf(scene()), expected);
}

// An object takes its liveness id only when something first refers to it: one referred to only
// once it is gone reads as gone, and the next object in its slot is a new one to references.
TEST_F(EngineTest, AnObjectReferredToLateReadsAsGoneAndItsSlotsNextObjectAsAlive) {
    loadJson("Main", R"({"objects": []})");
    SceneObject& never = engine().createObject("Never referred to");
    SceneObject& early = engine().createObject("Referred to early");
    Ref<SceneObject> toEarly = &early;
    engine().destroy(never);
    engine().destroy(early);
    step();
    const Ref<SceneObject> late = &never;  // the table keeps the slot: a late question is safe
    EXPECT_TRUE(late.empty());
    EXPECT_TRUE(toEarly.empty());

    for (int round = 0; round < 2; ++round) {
        SceneObject& next = engine().createObject("Next");
        EXPECT_TRUE(&next == &never || &next == &early) << "a freed slot is taken";
        const Ref<SceneObject> toNext = &next;
        EXPECT_EQ(toNext.get(), &next) << "round " << round;
        EXPECT_TRUE(late.empty());
        EXPECT_TRUE(toEarly.empty());
    }
}

// Components take theirs the same way: one referred to only once its pool slot is freed reads as
// gone (through a pointer kept as a plain Component, as a handle would keep it), and the next
// component made in that slot is alive to a new reference.
TEST_F(EngineTest, AComponentReferredToLateReadsAsGoneAndItsSlotsNextComponentAsAlive) {
    loadJson("Main", R"({"objects": []})");
    Component* never = &engine().createObject("Never referred to").addComponent<Tally>();
    Tally& early = engine().createObject("Referred to early").addComponent<Tally>();
    Ref<Tally> toEarly = &early;
    engine().destroy(never->object());
    engine().destroy(early.object());
    step();
    const Ref<Component> late = never;  // the pool keeps the slot: a late question is safe
    EXPECT_TRUE(late.empty());
    EXPECT_TRUE(toEarly.empty());

    for (int round = 0; round < 2; ++round) {
        Tally& next = engine().createObject("Next").addComponent<Tally>(round);
        EXPECT_TRUE(&next == never || &next == &early) << "a freed slot is taken";
        const Ref<Tally> toNext = &next;
        EXPECT_EQ(toNext.get(), &next) << "round " << round;
        EXPECT_TRUE(late.empty());
        EXPECT_TRUE(toEarly.empty());
    }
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

// What a frame builder that follows change is told: activation (down the hierarchy), moves of
// the objects it keeps still (also when a parent moves them), moves in their parent's frame of
// those it draws in that frame (not those with the parent), each once until cleared, and
// destruction, after which the address is no longer listed as changed.
TEST_F(EngineTest, ObjectsTrackedForDrawingAreListedForWhatChangesThemOnceUntilCleared) {
    loadJson("Main", R"({"objects": [{"name": "Truck", "children": [{"name": "Load"},
                                                                   {"name": "Cab"}]},
                                     {"name": "Brick"}, {"name": "Wheel"}]})");
    SceneObject& truck = find("Truck");
    SceneObject& load = find("Truck/Load");
    SceneObject& cab = find("Truck/Cab");
    SceneObject& brick = find("Brick");
    SceneObject& wheel = find("Wheel");
    load.trackForDrawing(DrawTracking::Still);
    cab.trackForDrawing(DrawTracking::WithParent);
    brick.trackForDrawing(DrawTracking::Still);
    wheel.trackForDrawing(DrawTracking::Moving);
    load.worldMatrix();
    cab.worldMatrix();
    auto listed = [&] {
        std::vector<std::string> names;
        for (const SceneObject* object : scene().drawChanged()) names.push_back(object->name());
        scene().clearDrawChanges();
        return names;
    };
    using Names = std::vector<std::string>;

    truck.setPosition(Vec3(1, 0, 0));
    truck.setPosition(Vec3(2, 0, 0));
    brick.setLocalPosition(Vec3(0, 1, 0));
    brick.setLocalPosition(Vec3(0, 2, 0));
    wheel.setLocalPosition(Vec3(0, 3, 0));
    EXPECT_EQ(listed(), (Names{"Load", "Brick"})) << "moves of still ones, each once";
    truck.setPosition(Vec3(3, 0, 0));
    EXPECT_EQ(listed(), Names{"Load"}) << "listed again once cleared";
    cab.setLocalRotation(Quat(0, 1, 0, 0));
    truck.setPosition(Vec3(4, 0, 0));
    cab.setLocalPosition(Vec3(0, 1, 0));
    EXPECT_EQ(listed(), (Names{"Cab", "Load"})) << "the cab moved in the truck's frame, once";
    cab.setParent(nullptr);
    EXPECT_EQ(listed(), Names{"Cab"}) << "a new parent is a move of its own";
    cab.setParent(&truck);
    listed();
    truck.setActive(false);
    wheel.setActive(false);
    wheel.setActive(true);
    EXPECT_EQ(listed(), (Names{"Load", "Cab", "Wheel"})) << "activation, down the hierarchy";
    EXPECT_EQ(listed(), Names{});

    brick.setLocalPosition(Vec3(0, 4, 0));
    engine().destroy(brick);
    step();
    EXPECT_EQ(scene().drawGone(), std::vector<const SceneObject*>{&brick});
    EXPECT_EQ(listed(), Names{}) << "a destroyed object is no longer listed as changed";
    EXPECT_TRUE(scene().drawGone().empty());
    SceneObject& next = engine().createObject("Next");
    EXPECT_EQ(next.creationNumber(), scene().createdCount());
    next.setLocalPosition(Vec3(1, 1, 1));
    next.setActive(false);
    EXPECT_EQ(listed(), Names{}) << "an object in a freed slot is not tracked";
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

TEST_F(EngineTest, AnObjectInAFreedSlotStartsAsItsOriginalAndOldReferencesStayEmpty) {
    loadJson("Main", R"({"objects": [{"name": "C"}], "templates": [{"name": "Crate",
        "tag": "Box", "position": [1, 2, 3], "components": [{"type": "Probe"}],
        "children": [{"name": "Lid"}]}]})");
    const SceneObject& crate = *scene().findTemplate("Crate");
    SceneObject& first = engine().clone(crate);
    Ref<SceneObject> old = &first;
    first.setName("A name too long to sit inside the string itself");
    first.setTag("Worn");
    first.setLocalScale(Vec3(4, 4, 4));
    first.watchTransform(true);
    first.setLocalPosition(Vec3(9, 9, 9));
    first.addComponent<Tally>(7);
    const std::vector<const SceneObject*> freed{&first, &first.child(0),
                                                &engine().createObject("Extra", &first)};
    engine().destroy(first);
    step();
    ASSERT_TRUE(scene().movedWatched().empty());

    SceneObject& second = engine().clone(crate);
    EXPECT_NE(std::find(freed.begin(), freed.end(), &second), freed.end()) << "a freed slot";
    EXPECT_TRUE(old.empty());
    EXPECT_EQ(second.name(), "Crate");
    EXPECT_EQ(second.tag(), "Box");
    EXPECT_EQ(second.position(), Vec3(1, 2, 3));
    EXPECT_EQ(second.localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(second.components().size(), 1u);
    ASSERT_EQ(second.childCount(), 1u);
    EXPECT_EQ(second.child(0).name(), "Lid");
    EXPECT_TRUE(second.activeInHierarchy());
    second.setLocalPosition(Vec3(0, 0, 0));
    EXPECT_TRUE(scene().movedWatched().empty()) << "the last object's watch is not inherited";
}

TEST_F(EngineTest, AnObjectClonedIntoItsOwnSubtreeCopiesTheSubtreeItHadBefore) {
    loadJson("Main", R"({"objects": [{"name": "Crate", "children": [{"name": "Lid"}]}]})");
    SceneObject& crate = find("Crate");
    SceneObject& lid = find("Crate/Lid");
    for (SceneObject* under : {&crate, &lid}) {
        const std::size_t objects = scene().objects().size();
        SceneObject& copy = engine().clone(crate, under);
        EXPECT_EQ(scene().objects().size(), objects + 2) << under->name();
        EXPECT_EQ(copy.parent(), under);
        ASSERT_EQ(copy.childCount(), 1u);
        EXPECT_EQ(copy.child(0).name(), "Lid");
        EXPECT_EQ(copy.child(0).childCount(), 0u);
        engine().destroy(copy);
        step();
    }
}

}  // namespace
}  // namespace regolith
