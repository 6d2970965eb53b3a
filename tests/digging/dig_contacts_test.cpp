// Dug bricks and the digging truck's effects: a brick touched by the truck raises OnBrickDisabled
// while still active and then goes out; the first touch of a frame raises OnPlayerTouched once and
// plays the nitro; leaving a row's start side starts the row effects and leaving its end side
// stops them. The truck is moved by hand here, one frame per move.
#include <gtest/gtest.h>

#include "digging/digging_test_engine.h"
#include "digging/disbaled_dig_bricks.h"
#include "digging/truck_dig_particles.h"
#include "platform/particle_effect.h"

namespace regolith {
namespace {

// Each test gets a fixture of its own, so a fresh scene and fresh static events. Objects are moved
// by jumps: a place lying between two positions is not visited, which the step table below relies
// on.
class DigContacts : public ::testing::Test {
  protected:
    void SetUp() override {
        game.loadDiggingFixture("dig_contacts");
        // One frame has already run when a test body starts, so the expectations about the idle
        // truck describe a running scene, not one just loaded.
        game.frame();
    }

    // Moves an object; the next frame's contact step sees it there.
    void moveTo(const char* path, Vec3 position) {
        game.find(path).setPosition(position);
        game.frame();
    }
    bool playing(const char* effect) {
        return game.component<ParticleEffect>(std::string("Truck/") + effect).isPlaying();
    }
    std::vector<bool> rowEffects() {
        return {playing("Coins"), playing("Digging"), playing("Ground")};
    }

    // Clears the static events when built and when destroyed. The counters subscribed by the tests
    // are locals that die before this member, so no frame may run after a test body ends.
    DiggingTestEngine game;
};

struct BrickCounter {
    DiggingTestEngine* game;
    std::vector<int> activeBricksSeen;
    void DisbaledDigBricks_OnBrickDisabled() {
        int active = 0;
        // Counts at the moment of the event, not after the frame, which is what shows whether the
        // brick being dug is still active.
        for (SceneObject* brick : game->find("Bricks").children()) active += brick->activeSelf();
        activeBricksSeen.push_back(active);
    }
};

struct TouchCounter {
    int heard = 0;
    void TruckDigParticles_OnPlayerTouched() { ++heard; }
};

TEST_F(DigContacts, TwoBricksTouchedInOneFrameRaiseTwiceEachWhileStillActive) {
    BrickCounter counter{&game, {}};
    DisbaledDigBricks::OnBrickDisabled.subscribe(&counter,
                                                 &BrickCounter::DisbaledDigBricks_OnBrickDisabled);
    moveTo("Truck", {3, 0, 0});
    // With three bricks, the first event still sees all 3. That brick goes out before the second
    // event, which sees 2. Going out before raising would give 2 and 1; going out after both
    // events would give 3 and 3.
    EXPECT_EQ(counter.activeBricksSeen, (std::vector<int>{3, 2}));
    EXPECT_FALSE(game.find("Bricks/Near").activeSelf());
    EXPECT_FALSE(game.find("Bricks/Far").activeSelf());
    EXPECT_TRUE(game.find("Bricks/Lone").activeSelf());

    // Leaves first, so that the return is a new arrival and not a contact that merely continues.
    moveTo("Truck", {0, 0, 0});
    moveTo("Truck", {3, 0, 0});  // a dug brick stays dug
    EXPECT_EQ(counter.activeBricksSeen.size(), 2u);
}

TEST_F(DigContacts, ABrickTouchedByAnObjectOfAnotherTagStaysAndRaisesNothing) {
    BrickCounter counter{&game, {}};
    DisbaledDigBricks::OnBrickDisabled.subscribe(&counter,
                                                 &BrickCounter::DisbaledDigBricks_OnBrickDisabled);
    // The truck digs Lone from this same position in the next test, so the difference lies in the
    // object that arrives.
    moveTo("Rover", {6, 0, 0});
    EXPECT_TRUE(game.find("Bricks/Lone").activeSelf());
    EXPECT_TRUE(counter.activeBricksSeen.empty());
}

TEST_F(DigContacts, ABrickDugWithNobodySubscribedStillGoesOut) {
    moveTo("Truck", {6, 0, 0});
    EXPECT_FALSE(game.find("Bricks/Lone").activeSelf());
    // Raising the event without subscribers must not leave a line in the log either.
    EXPECT_TRUE(game.log().lines().empty());
}

TEST_F(DigContacts, OnlyTheSmokeRunsUntilTheFirstStartSideIsLeft) {
    EXPECT_TRUE(playing("SmokeLeft"));
    EXPECT_TRUE(playing("SmokeRight"));
    EXPECT_EQ(rowEffects(), std::vector<bool>(3, false));
    EXPECT_FALSE(playing("NitroLeft"));
}

TEST_F(DigContacts, RowEffectsRunFromLeavingTheStartSideUntilLeavingTheEndSide) {
    const std::vector<bool> off(3, false), on(3, true);
    struct Step {
        Vec3 position;
        std::vector<bool> expected;
        const char* what;
    };
    // The steps share one truck, so each expectation depends on the state left by the steps before
    // it. The jump from -17 to -10 skips the object at -15. The last two steps repeat the other
    // tag with the effects off, to show that it does not start them either.
    const Step steps[] = {
        {{0, 0, -5}, off, "entering the start side changes nothing"},
        {{0, 0, -7}, on, "leaving it starts the row effects"},
        {{0, 0, -15}, on, "entering an object of another tag changes nothing"},
        {{0, 0, -17}, on, "nor does leaving it"},
        {{0, 0, -10}, on, "entering the end side changes nothing"},
        {{0, 0, -12}, off, "leaving it stops them"},
        {{0, 0, -15}, off, "another tag: nothing"},
        {{0, 0, -17}, off, "another tag: nothing"},
    };
    for (const Step& step : steps) {
        moveTo("Truck", step.position);
        EXPECT_EQ(rowEffects(), step.expected) << step.what;
    }
    // Leaving the end side stops the three row effects only; the smoke runs on.
    EXPECT_TRUE(playing("SmokeLeft"));
}

TEST_F(DigContacts, ATouchHeldForSeveralFramesBoostsOnce) {
    TouchCounter counter;
    TruckDigParticles::OnPlayerTouched.subscribe(&counter,
                                                 &TouchCounter::TruckDigParticles_OnPlayerTouched);
    // Five frames with a single Began among them: the held, moved and ended phases must not raise
    // the event again.
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved,
                                 TouchPhase::Stationary, TouchPhase::Ended};
    for (TouchPhase phase : phases) game.frame({Touch{0, phase, {50, 50}, {0, 0}}});
    EXPECT_EQ(counter.heard, 1);
    EXPECT_TRUE(playing("NitroLeft"));
    EXPECT_TRUE(playing("NitroRight"));
}

TEST_F(DigContacts, OnlyTheFirstTouchOfTheListCounts) {
    TouchCounter counter;
    TruckDigParticles::OnPlayerTouched.subscribe(&counter,
                                                 &TouchCounter::TruckDigParticles_OnPlayerTouched);
    // The touch that begins is second in the list and is ignored, even though the first one is
    // only being held.
    game.frame({Touch{0, TouchPhase::Stationary, {50, 50}, {0, 0}},
                Touch{1, TouchPhase::Began, {80, 80}, {0, 0}}});
    EXPECT_EQ(counter.heard, 0);
    EXPECT_FALSE(playing("NitroLeft"));
    // The same two touches in the opposite order: now the beginning one comes first and counts.
    game.frame({Touch{1, TouchPhase::Began, {80, 80}, {0, 0}},
                Touch{0, TouchPhase::Stationary, {50, 50}, {0, 0}}});
    EXPECT_EQ(counter.heard, 1);
}

}  // namespace
}  // namespace regolith
