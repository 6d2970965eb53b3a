// Weak references: alive while the target lives, empty once it is destroyed, and pointed at a
// clone's own parts when a template is cloned.
#include "platform/ref.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace regolith {
namespace {

class RefTest : public EngineTest {
  protected:
    RefTest() { loadFixture("core_lifecycle"); }
};

TEST_F(RefTest, LastsWhileTheTargetLivesAndIsEmptyOnceItIsDestroyed) {
    Ref<SceneObject> object = &find("C");
    Ref<Probe> probe = &component("C");
    Ref<Component> asComponent = probe;
    find("C").setActive(false);
    step(3);
    EXPECT_EQ(object.get(), &find("C")) << "an inactive object is still alive";
    EXPECT_EQ(asComponent.get(), &component("C"));

    engine().destroy(find("C"));
    step();
    EXPECT_TRUE(object.empty());
    EXPECT_FALSE(probe);
    EXPECT_EQ(asComponent.get(), nullptr);
    EXPECT_THROW(object->name(), std::runtime_error);

    // New objects may take the old memory and liveness slots: the references stay empty.
    for (int i = 0; i < 8; ++i) engine().createObject("C").addComponent<Probe>();
    EXPECT_TRUE(object.empty());
    EXPECT_TRUE(probe.empty());
}

TEST_F(RefTest, ReferencesInAClonedTemplatePointAtTheClonesOwnParts) {
    const SceneObject& crate = *scene().findTemplate("Crate");
    SceneObject& first = engine().clone(crate);
    SceneObject& second = engine().clone(crate, Vec3(5, 0, 0), Quat(1, 0, 0, 0), &find("C"));
    for (SceneObject* copy : {&first, &second}) {
        const Probe& probe = *copy->getComponent<Probe>();
        SceneObject& lid = copy->child(0);
        EXPECT_EQ(probe.target.get(), &lid);
        EXPECT_EQ(probe.partner.get(), lid.getComponent<Probe>());
        ASSERT_EQ(probe.targets.size(), 3u);
        EXPECT_EQ(probe.targets[0].get(), copy);
        EXPECT_EQ(probe.targets[1].get(), &lid);
        EXPECT_EQ(probe.targets[2].get(), &find("C")) << "a reference out of the template stays";
    }
    EXPECT_EQ(crate.getComponent<Probe>()->target.get(), &crate.child(0));

    engine().destroy(first.child(0));
    step();
    EXPECT_TRUE(first.getComponent<Probe>()->target.empty());
    EXPECT_EQ(second.getComponent<Probe>()->target.get(), &second.child(0));
}

}  // namespace
}  // namespace regolith
