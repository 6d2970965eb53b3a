// Trigger contacts through scene objects: begin and end reach every component of both objects,
// deactivation ends a pair silently, and a reactivated volume takes part again.
#include "platform/contact_system.h"

#include <gtest/gtest.h>

#include "platform/contact_volume.h"
#include "support/headless_engine.h"

using namespace regolith;

namespace {

// Keeps one string per contact callback in the order they arrive, so a test can compare whole
// sequences. A begin carries the other object's name and tag ("begin BrickA Untagged"), an end
// only its name.
class ContactProbe : public Component {
  public:
    std::vector<std::string> seen;
    bool deactivateOnBegin = false;
    void onContactBegin(SceneObject& other) override {
        seen.push_back("begin " + other.name() + " " + other.tag());
        if (deactivateOnBegin) object().setActive(false);
    }
    void onContactEnd(SceneObject& other) override { seen.push_back("end " + other.name()); }
};

class ContactSystemTest : public ::testing::Test, public HeadlessEngine {
  protected:
    ContactSystemTest() {
        // Both registrations come before start(), because loading the scene looks up component
        // types in the registry.
        registerContacts(registry);
        registry.component<ContactProbe>("ContactProbe");
        build(REGOLITH_TEST_DIR "/platform/fixtures", {&contacts_}).start("contact_scene");
    }
    // Members are destroyed after this body runs, so the engine goes while contacts_, which it
    // holds by pointer, still exists.
    ~ContactSystemTest() override { destroyEngine(); }
    void frame() { step(); }
    SceneObject& object(std::string_view path) { return find(path); }
    ContactProbe& probe(std::string_view path) { return component<ContactProbe>(path); }

    ContactSystem contacts_;
};

TEST_F(ContactSystemTest, BeginAndEndReachEveryComponentOfBothObjects) {
    frame();
    EXPECT_TRUE(probe("Truck").seen.empty());
    object("Truck").setPosition({0, 0, -0.9f});  // touches A only
    frame();
    EXPECT_EQ(probe("Truck").seen, (std::vector<std::string>{"begin BrickA Untagged"}));
    EXPECT_EQ(probe("BrickA").seen, (std::vector<std::string>{"begin Truck DigTruck"}));
    object("Truck").setPosition({0, 0, -3});
    frame();
    EXPECT_EQ(probe("BrickA").seen.back(), "end Truck");
}

TEST_F(ContactSystemTest, TwoBricksInOneFrameAreReportedInAFixedOrder) {
    frame();
    object("Truck").setPosition({0.25f, 0, 0.52f});  // between both bricks
    frame();
    EXPECT_EQ(probe("Truck").seen,
              (std::vector<std::string>{"begin BrickA Untagged", "begin BrickB Untagged"}));
    EXPECT_EQ(contacts_.pairCount(), 2u);
}

TEST_F(ContactSystemTest, DeactivationEndsThePairSilentlyAndReactivationBeginsItAgain) {
    probe("BrickA").deactivateOnBegin = true;
    frame();
    object("Truck").setPosition({0, 0, -0.9f});
    frame();
    EXPECT_FALSE(object("BrickA").activeSelf());
    // One more frame gives a late end the chance to arrive; the truck must still have only its
    // begin.
    frame();
    EXPECT_EQ(probe("Truck").seen, (std::vector<std::string>{"begin BrickA Untagged"}));
    // Cleared before reactivation, or the brick would switch itself off again inside the new
    // begin.
    probe("BrickA").deactivateOnBegin = false;
    object("BrickA").setActive(true);
    frame();
    EXPECT_EQ(probe("Truck").seen.back(), "begin BrickA Untagged");
    // Two entries in all means that no "end BrickA" was slipped in between the two begins.
    EXPECT_EQ(probe("Truck").seen.size(), 2u);
}

// A volume set again to where it stands is not tested anew; one reactivated elsewhere and brought
// back to where it was before meets what is there.
TEST_F(ContactSystemTest, AVolumeFollowsItsObjectWhereverItWasLastSeen) {
    frame();
    object("Truck").setPosition({0, 0, -0.9f});
    frame();
    object("Truck").setPosition({0, 0, -0.9f});
    frame();
    EXPECT_EQ(probe("Truck").seen, (std::vector<std::string>{"begin BrickA Untagged"}));
    EXPECT_EQ(contacts_.pairCount(), 1u);

    object("Truck").setActive(false);
    object("Truck").setPosition({0, 0, -3});
    object("Truck").setActive(true);
    frame();
    EXPECT_EQ(contacts_.pairCount(), 0u);
    object("Truck").setPosition({0, 0, -0.9f});
    frame();
    EXPECT_EQ(probe("Truck").seen.size(), 2u);
    EXPECT_EQ(contacts_.pairCount(), 1u);
}

TEST_F(ContactSystemTest, ANonFinitePositionDuringPlayMakesNoContacts) {
    frame();
    // NaN compares false with every number, so an overlap test written as a chain of rejections
    // could let it through as a hit. The finite position set later shows that the truck can still
    // make contacts afterwards.
    object("Truck").setPosition({std::nanf(""), 0, 0});
    frame();
    frame();
    EXPECT_TRUE(probe("Truck").seen.empty());
    object("Truck").setPosition({0, 0, -0.9f});
    frame();
    EXPECT_EQ(probe("Truck").seen.size(), 1u);
}

TEST_F(ContactSystemTest, DestroyedVolumesLeaveTheBroadphase) {
    frame();
    object("Truck").setPosition({0, 0, -0.9f});
    frame();
    engine().destroy(object("BrickA"));
    frame();
    // The truck and BrickB remain of the three volumes.
    EXPECT_EQ(contacts_.volumeCount(), 2u);
    EXPECT_EQ(contacts_.pairCount(), 0u);
}

// Only volumes whose objects moved are looked at: a volume moved with its parent is one of them,
// and one moved and destroyed in the same frame is simply gone.
TEST_F(ContactSystemTest, AVolumeMovedByItsParentTouchesAndAMovedThenDestroyedOneIsGone) {
    SceneObject& rig = engine().createObject("Rig");
    rig.setPosition({-5, 0, 5});
    object("Truck").setParent(&rig);
    frame();
    // Only the rig's position is written here; the truck's own is not touched, so its move has to
    // be noticed through the parent.
    rig.setPosition({0, 0, 4.1f});  // the truck 5 behind it, at (0, 0, -0.9): touches A only
    frame();
    EXPECT_EQ(probe("BrickA").seen, (std::vector<std::string>{"begin Truck DigTruck"}));

    // This is exactly where the truck stands, so a BrickB that outlived destroy() would add a
    // second pair. The one pair expected below is the truck with BrickA.
    object("BrickB").setPosition({0, 0, -0.9f});
    engine().destroy(object("BrickB"));
    frame();
    frame();
    EXPECT_EQ(contacts_.volumeCount(), 2u);
    EXPECT_EQ(contacts_.pairCount(), 1u);
}

}  // namespace
