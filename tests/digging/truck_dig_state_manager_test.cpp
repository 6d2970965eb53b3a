// The digging truck's state machine: the approach and its hand-over, the order in which the two
// digging states drive the rows of a place and move on to the next layer (and go round on the
// last one), and the truck's speed with touch boosts and speed purchases.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "digging/dig_first_child_point.h"
#include "digging/general_digging_parent.h"
#include "digging/quarry_scene_builder.h"
#include "digging/truck_dig_particles.h"
#include "digging/truck_dig_state_manager.h"
#include "economy/speed_button.h"

namespace regolith {
namespace {

TruckDigStateManager& truck(DiggingTestEngine& game) {
    return game.component<TruckDigStateManager>("Truck");
}

// Needs a current state: the field is null until the first frame, so the first test below checks
// the field itself for null instead of calling this.
std::string stateName(DiggingTestEngine& game) {
    return game.field("Truck", "TruckDigStateManager", "currentState").get<std::string>();
}

float speed(DiggingTestEngine& game) {
    return truck(game).Incapsulate_Speed();
}

Touch began() {
    return Touch{0, TouchPhase::Began, {100, 200}, {0, 0}};
}

// There is no state until the first frame. That one frame then both drives a step of 5 / 60, about
// 0.083, along z and changes to digging.
TEST(TruckDigApproach, OnePointRoute_OneDriveStepThenDigging) {
    QuarryRun game(buildQuarry({.approachPoints = 1, .approachSpacing = 2}));
    EXPECT_TRUE(game->field("Truck", "TruckDigStateManager", "currentState").is_null());
    game->frame();
    EXPECT_EQ(stateName(*game), "TruckDigInDiggingPlace");
    EXPECT_FLOAT_EQ(game->find("Truck").position().z, 5 * DiggingTestEngine::frameSeconds);
}

TEST(TruckDigApproach, FourPointRoute_AimsAtTheLastPointThenSwitchesAfterOneStep) {
    Json scene = buildQuarry({.rowsPerPlace = {3, 8}, .approachPoints = 4, .approachSpacing = 1});
    // Moving the last point 2 sideways makes the way to it differ from straight on along z, so the
    // direction checks below can tell the two apart.
    quarryObject(scene, "Approach")["children"][3]["position"] = vec(2, 0, 3);
    QuarryRun game(scene);
    auto& approach = truck(*game).MoveDiggingPlace;
    std::vector<int> targets;
    Vec3 before{};
    // Runs until the route aims at point 3, noting an index only when it changes. The asserts
    // inside keep the truck in the approach state throughout and end the loop after 5 s if the
    // index stops advancing.
    while (targets.empty() || targets.back() != 3) {
        game->frame();
        ASSERT_EQ(stateName(*game), "TruckDigMoveDiggingPlace");
        int index = game->component<DigFirstChildPoint>("Approach").Index();
        if (targets.empty() || targets.back() != index) targets.push_back(index);
        ASSERT_LT(game->realTime(), 5.0);
    }
    EXPECT_EQ(targets, (std::vector<int>{0, 1, 2, 3}));
    // Taken in the frame in which point 3 became the target, so the next frame's movement can be
    // measured on its own.
    before = game->find("Truck").position();
    const Vec3 lastPoint = game->find("Approach/A3").position();
    EXPECT_LT(distance(before, game->find("Approach/A2").position()), 0.7f);
    // Turned toward point 3 in the frame it became the target.
    EXPECT_NEAR(glm::dot(approach.directionWayPoints, glm::normalize(lastPoint - before)), 1, 1e-5);

    // The hand-over needs one step toward point 3, not its arrival there: the truck moves only
    // about 0.083 before the state changes.
    game->frame();
    EXPECT_EQ(stateName(*game), "TruckDigInDiggingPlace");
    const Vec3 step = game->find("Truck").position() - before;
    EXPECT_NEAR(glm::length(step), 5 * DiggingTestEngine::frameSeconds, 1e-5);
    EXPECT_NEAR(glm::dot(glm::normalize(step), glm::normalize(lastPoint - before)), 1, 1e-5);
}

// The (state, place, row) of every row the truck starts, from the first digging state on.
struct RowStart {
    std::string state;
    int place;
    int row;
    friend bool operator==(const RowStart&, const RowStart&) = default;
};

// Lets a failed comparison print its entries as, for example, "second 0/3".
std::ostream& operator<<(std::ostream& out, const RowStart& start) {
    return out << start.state << " " << start.place << "/" << start.row;
}

// Polls once a frame and notes a start when the row object differs from the last one noted. A
// change of state on the same row therefore adds nothing, and of two starts within one frame only
// the later is seen. A truck that stalls reaches the frame cap and gives a shorter list, which
// fails the caller's comparison.
std::vector<RowStart> rowStarts(DiggingTestEngine& game, std::size_t count) {
    std::vector<RowStart> starts;
    const SceneObject* lastRow = nullptr;
    for (int frame = 0; frame < 10000 && starts.size() < count; ++frame) {
        game.frame();
        const TruckDigBaseState* state = truck(game).CurrentState();
        const auto* digging = dynamic_cast<const TruckDigRowState*>(state);
        // Approach frames fail the cast and are skipped. As lastRow starts as null, so is a
        // digging state that has no row yet.
        if (!digging || digging->currentWayPoints.get() == lastRow) continue;
        lastRow = digging->currentWayPoints.get();
        const SceneObject& place = *lastRow->parent();
        // The state is told by its address within the manager; place and row are sibling indices,
        // counted from 0.
        starts.push_back({state == &truck(game).DiggingPlace ? "first" : "second",
                          static_cast<int>(place.siblingIndex()),
                          static_cast<int>(lastRow->siblingIndex())});
    }
    return starts;
}

// With 4 rows the first state drives 0 to 2 and the second takes row 3, after which the first
// opens the next place. On the last place the second state takes row 7 and carries on from row 0
// to 6, so there the two swap roles on each lap.
TEST(TruckDigRows, HandOverAtTheSecondToLastRowAndMoveOnToTheNextLayer) {
    QuarryRun game(buildQuarry({.rowsPerPlace = {4, 3, 8}, .startSecondState = true}));
    const std::vector<RowStart> expected{
        {"first", 0, 0},  {"first", 0, 1},  {"first", 0, 2},  {"second", 0, 3}, {"first", 1, 0},
        {"first", 1, 1},  {"second", 1, 2}, {"first", 2, 0},  {"first", 2, 1},  {"first", 2, 2},
        {"first", 2, 3},  {"first", 2, 4},  {"first", 2, 5},  {"first", 2, 6},  {"second", 2, 7},
        {"second", 2, 0}, {"second", 2, 1}, {"second", 2, 2}, {"second", 2, 3}, {"second", 2, 4},
        {"second", 2, 5}, {"second", 2, 6}, {"first", 2, 7},  {"first", 2, 0}};
    EXPECT_EQ(rowStarts(*game, expected.size()), expected);
    EXPECT_EQ(game->component<GeneralDiggingParent>("Digging").Index(), 2);
}

// The hand-over follows the second-to-last row: row 6 of 8, but row 8 of 10. Here row 7 already
// leads back to row 0, so row 8 is never reached and the first state keeps driving.
TEST(TruckDigRows, OnTheLastLayerAPlaceOfTenRowsKeepsItsStateAndNeverDigsRowsEightAndNine) {
    QuarryRun game(buildQuarry({.rowsPerPlace = {10}, .startSecondState = true}));
    std::vector<RowStart> expected;
    for (int lap = 0; lap < 2; ++lap)
        for (int row = 0; row < 8; ++row) expected.push_back({"first", 0, row});
    EXPECT_EQ(rowStarts(*game, expected.size()), expected);
}

// The second state starts no row in place 0: its first noted row is already row 0 of place 1.
TEST(TruckDigRows, AOneRowPlaceBeforeTheLastIsFinishedByTheSecondStatesEntry) {
    QuarryRun game(buildQuarry({.rowsPerPlace = {1, 3, 8}, .startSecondState = true}));
    const std::vector<RowStart> expected{{"first", 0, 0}, {"second", 1, 0}, {"second", 1, 1}};
    EXPECT_EQ(rowStarts(*game, expected.size()), expected);
}

// The run is given layer 1, so place 0 is passed over and the approach itself adds no entries.
TEST(TruckDigRows, ApproachLeadsIntoRowZeroOfTheStoredLayer) {
    QuarryRun game(buildQuarry({.rowsPerPlace = {3, 3, 8}, .approachPoints = 3}), 1);
    const std::vector<RowStart> expected{{"first", 1, 0}, {"first", 1, 1}, {"second", 1, 2}};
    EXPECT_EQ(rowStarts(*game, expected.size()), expected);
}

TEST(TruckDigSpeed, TakesTheUpgradedDiggingSpeedBeforeItsFirstFrame) {
    Json scene = buildQuarry({});
    scene["objects"].push_back(
        {{"name", "SpeedUpgrade"}, {"components", {{{"type", "SpeedButton"}}}}});
    QuarryRun game(scene, 0, [](StoredSettings& stored) { stored.setFloat("speed", 6.5f); });
    EXPECT_FLOAT_EQ(speed(*game), 5);  // the value at creation
    game->frame();
    EXPECT_FLOAT_EQ(speed(*game), 6.5f);
}

TEST(TruckDigSpeed, ThreeTouchesWithinThreeTenthsAddUpAndEachEndsOnItsOwn) {
    QuarryRun game(buildQuarry({}));
    // Frame k starts at (k - 1) / 60 s: touches at 0.1, 0.2 and 0.3 s, boosts ending 0.3 s later.
    std::vector<float> seen;
    for (int frame = 1; frame <= 40; ++frame) {
        const bool touchBegins = frame == 7 || frame == 13 || frame == 19;
        game->frame(touchBegins ? std::vector<Touch>{began()} : std::vector<Touch>{});
        // Samples the frame before and the frame of each possible change. The touch of frame 7
        // ends in frame 25, at 24 / 60 = 0.4 s, taking 8 to 7; a timer shared by the touches would
        // have held 8 until frame 37.
        if (frame >= 6 && frame % 6 <= 1) seen.push_back(speed(*game));
    }
    // Frames 6, 7, 12, 13, ..., 36, 37.
    EXPECT_EQ(seen, (std::vector<float>{5, 6, 6, 7, 7, 8, 8, 7, 7, 6, 6, 5}));
}

// The purchase replaces the boosted 6 with 5.05, and the end of the boost still subtracts its 1,
// giving 4.05.
TEST(TruckDigSpeed, APurchaseDuringABoostLeavesTheTruckOneSlowerWhenTheBoostEnds) {
    QuarryRun game(buildQuarry({}));
    game->frame({began()});
    EXPECT_FLOAT_EQ(speed(*game), 6);
    SpeedButton::OnSpeedButtonPressed.raise(5.05f, 7.05f);
    EXPECT_FLOAT_EQ(speed(*game), 5.05f);
    game->step(30);
    EXPECT_FLOAT_EQ(speed(*game), 4.05f);
}

TEST(TruckDigSpeed, AtTwentyOrMoreAPurchaseIsIgnoredForGoodButTouchesStillBoost) {
    struct Case {
        float purchase;
        bool boosted;  // a touch boost runs at the moment of the next purchase
        float expected;
    };
    for (Case c : {Case{20, false, 20}, Case{19, true, 20}}) {
        SCOPED_TRACE("purchase " + std::to_string(c.purchase));
        QuarryRun game(buildQuarry({}));
        game->frame();
        // The event is static, so the count is compared with its earlier value rather than with a
        // fixed number.
        const auto subscribers = SpeedButton::OnSpeedButtonPressed.subscriberCount();
        SpeedButton::OnSpeedButtonPressed.raise(c.purchase, 7);
        // The touch has to follow the purchase, which overwrites the speed: 19 + 1 reaches the
        // limit of 20, while a boost begun earlier would be lost in the 19.
        if (c.boosted) game->frame({began()});
        EXPECT_FLOAT_EQ(speed(*game), c.expected);
        SpeedButton::OnSpeedButtonPressed.raise(30, 7);  // not followed: the truck stops listening
        EXPECT_FLOAT_EQ(speed(*game), c.expected);
        EXPECT_EQ(SpeedButton::OnSpeedButtonPressed.subscriberCount(), subscribers - 1);
        SpeedButton::OnSpeedButtonPressed.raise(6, 7);
        // 40 frames outlast the 0.3 s boost. In the second case the speed is back at 19, below the
        // limit, yet the purchase of 6 has had no effect.
        game->step(40);
        EXPECT_FLOAT_EQ(speed(*game), c.purchase);
        game->frame({began()});
        EXPECT_FLOAT_EQ(speed(*game), c.purchase + 1);
    }
}

// A deactivation stops the boost's routine before it takes the boost back; the truck shown again
// drives at its speed and hears touches and purchases as before.
TEST(TruckDigSpeed, ADeactivationDuringABoostTakesItBackAndReactivationListensAgain) {
    QuarryRun game(buildQuarry({}));
    game->frame({began()});
    ASSERT_FLOAT_EQ(speed(*game), 6);
    game->find("Truck").setActive(false);
    // Read without a frame in between: the deactivation itself takes the boost back.
    EXPECT_FLOAT_EQ(speed(*game), 5);
    EXPECT_EQ(TruckDigParticles::OnPlayerTouched.subscriberCount(), 0u);
    game->step(50);
    game->find("Truck").setActive(true);
    // Raised before the next frame, so the truck must be listening again as soon as it is active.
    SpeedButton::OnSpeedButtonPressed.raise(5.05f, 7.05f);
    EXPECT_FLOAT_EQ(speed(*game), 5.05f);
    game->frame({began()});
    EXPECT_FLOAT_EQ(speed(*game), 6.05f);
    game->step(30);
    // Exactly one boost is taken back from 6.05; a routine left over from before the deactivation
    // would lower the speed further.
    EXPECT_FLOAT_EQ(speed(*game), 5.05f);
}

}  // namespace
}  // namespace regolith
