// The carrying truck's driver: the speed drawn at the start, touch boosts and speed purchases,
// a truck that may not move, and a frame long enough to pass the target.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "carrying/carry_site_builder.h"
#include "carrying/truck_carry_state_manager.h"
#include "digging/truck_dig_particles.h"
#include "economy/speed_button.h"
#include "platform/particle_effect.h"
#include "progress/player_progress.h"

namespace regolith {
namespace {

// An empty reference gives -1, which no sibling index equals, so a truck without a way point fails
// a comparison instead of being dereferenced.
int place(const Ref<SceneObject>& point) {
    return point ? static_cast<int>(point->siblingIndex()) : -1;
}

TruckCarryStateManager& truck(CarryingTestEngine& game, int t = 0) {
    return game.component<TruckCarryStateManager>("Truck" + std::to_string(t));
}

// Reads the driver's current state through its stored field, since the state is given there by
// name; a truck that has entered no state gives an empty string.
std::string stateName(CarryingTestEngine& game, int t = 0) {
    const Json state =
        game.field("Truck" + std::to_string(t), "TruckCarryStateManager", "abstractState");
    return state.is_null() ? "" : state.get<std::string>();
}

// Approach points spread along +Z, so that the truck drives for a while.
Json spreadApproach(CarrySite site, float spacing) {
    Json scene = buildSite(site);
    // A reference into the scene, so the positions written below are part of the scene returned.
    Json& approach = siteObject(scene, "Approach");
    // Counting from i + 1 keeps the first point off the origin: a spacing of 4 gives z = 4, 8, 12.
    // A spacing of 0 puts every point at the origin, and callers then place the first one
    // themselves.
    for (std::size_t i = 0; i < approach["children"].size(); ++i)
        approach["children"][i]["position"] = at(0, 0, spacing * static_cast<float>(i + 1));
    return scene;
}

TEST(TruckCarrySpeed, DrawnBetweenTheBoughtSpeedLessTwoAndAHalfAndIt) {
    SiteRun game(buildSite({.trucks = 20}));
    game->frame();
    const float bought = PlayerProgress::kStartSpeeds.carry;
    // Each bound starts at the opposite end of the range, so any speed within it can move both and
    // the spread comes from the trucks alone.
    float lowest = bought, highest = bought - 2.5f;
    for (int t = 0; t < 20; ++t) {
        const float speed = truck(*game, t).Incapsulate_Speed();
        EXPECT_GE(speed, bought - 2.5f);
        EXPECT_LE(speed, bought);
        lowest = std::min(lowest, speed);
        highest = std::max(highest, speed);
    }
    EXPECT_GT(highest - lowest, 1.0f) << "trucks start at different speeds";
}

// Touches stack, and each one runs out on its own clock: a second touch neither extends nor
// replaces the first.
TEST(TruckCarrySpeed, EachTouchAddsThreeForHalfASecond) {
    SiteRun game(buildSite({.canMove = false}));
    game->frame();
    const float start = truck(*game).Incapsulate_Speed();
    const double first = game->clock();
    TruckDigParticles::OnPlayerTouched.raise();
    game->step(12);  // 0.2 s later
    TruckDigParticles::OnPlayerTouched.raise();
    EXPECT_FLOAT_EQ(truck(*game).Incapsulate_Speed(), start + 6);
    // When the speed drops, counted from the first touch.
    std::vector<std::pair<float, double>> drops;
    float last = start + 6;
    // Runs well past both expected ends, so a third or late drop would also be recorded and fail
    // the count.
    while (game->clock() < first + 1.5) {
        game->frame();
        const float now = truck(*game).Incapsulate_Speed();
        if (now != last) drops.push_back({now - start, game->clock() - first});
        last = now;
    }
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_NEAR(drops[0].first, 3, 1e-5);
    // A drop is only seen after a whole frame, hence a tolerance of one and a half frames.
    EXPECT_NEAR(drops[0].second, 0.5, 1.5 / 60);
    EXPECT_NEAR(drops[1].first, 0, 1e-5);
    // The second touch came 0.2 s after the first, so its half second ends at 0.7 s.
    EXPECT_NEAR(drops[1].second, 0.7, 1.5 / 60);
}

TEST(TruckCarrySpeed, APurchaseDuringABoostSetsTheSpeedAndTheBoostStillEnds) {
    SiteRun game(buildSite({}));
    game->frame();
    TruckDigParticles::OnPlayerTouched.raise();
    SpeedButton::OnSpeedButtonPressed.raise(5.05f, 9.5f);
    EXPECT_FLOAT_EQ(truck(*game).Incapsulate_Speed(), 9.5f);
    // 40 frames are about 0.67 s, past the boost's half second. Its end takes 3 off the current
    // speed, 9.5 - 3 = 6.5, rather than restoring the speed from before the touch.
    game->step(40);
    EXPECT_FLOAT_EQ(truck(*game).Incapsulate_Speed(), 6.5f);
}

TEST(TruckCarrySpeed, AtThirtyOrMoreAPurchaseIsIgnoredForGood) {
    SiteRun game(buildSite({}));
    game->frame();
    game->setField(truck(*game), "_speed", 30);
    SpeedButton::OnSpeedButtonPressed.raise(5, 12);
    EXPECT_FLOAT_EQ(truck(*game).Incapsulate_Speed(), 30);
    // Back below the limit, a purchase would give 12 if only the current speed counted; staying at
    // 10 shows that the refusal outlasts the high speed.
    game->setField(truck(*game), "_speed", 10);
    SpeedButton::OnSpeedButtonPressed.raise(5, 12);
    EXPECT_FLOAT_EQ(truck(*game).Incapsulate_Speed(), 10);
    TruckDigParticles::OnPlayerTouched.raise();  // boosts still apply
    EXPECT_FLOAT_EQ(truck(*game).Incapsulate_Speed(), 13);
}

TEST(TruckCarryDriver, ATruckThatMayNotMoveHasEnteredItsFirstStateFacingItsFirstPoint) {
    Json scene = spreadApproach({.canMove = false}, 0);
    siteObject(scene, "Approach")["children"][0]["position"] = at(5, 0, 5);
    // Shown beforehand, so that finding the brick hidden at the end proves that entering the state
    // hid it.
    siteObject(scene, "Truck0")["children"][0]["children"][3]["active"] = true;
    SiteRun game(scene);
    game->step(30);
    EXPECT_EQ(stateName(*game), "TruckCarryMoveDiggingPlace");
    EXPECT_EQ(game->find("Truck0").position(), Vec3(0, 0, 0));
    // The dot product of two unit vectors is 1 only when they point the same way, here halfway
    // between +X and +Z.
    EXPECT_NEAR(glm::dot(game->find("Truck0").forward(), glm::normalize(Vec3(1, 0, 1))), 1, 1e-5);
    EXPECT_FALSE(game->find("Truck0/Bed/B3").activeSelf());
}

TEST(TruckCarryDriver, AFrameThatPassesTheTargetTurnsTheTruckBack) {
    Json scene = spreadApproach({}, 0);
    siteObject(scene, "Approach")["children"][0]["position"] = at(0, 0, 2);
    SiteRun game(scene);
    game->frame();
    game->setField(truck(*game), "_speed", 20);
    const float before = game->find("Truck0").position().z;
    game->step(1, {}, 0.15);  // 3 units: past the point by more than the arrival distance
    EXPECT_NEAR(game->find("Truck0").position().z, before + 3, 1e-5);
    // Still the first point: jumping over it does not count as arriving.
    EXPECT_EQ(place(truck(*game).MoveDiggingPlace.currentWayPoint), 0);
    // Three short frames at speed 20 cover 0.6 units; driving on would take the truck further
    // beyond 3, so a smaller z means it turned round.
    game->step(3, {}, 0.01);
    EXPECT_LT(game->find("Truck0").position().z, 3);
}

}  // namespace
}  // namespace regolith

namespace regolith {
namespace {

TEST(TruckCarryEffects, SmokeRunsFromTheStartAndEveryTouchFiresEveryTrucksNitro) {
    SiteRun game(buildSite({.trucks = 3, .canMove = false}));
    game->frame();
    for (int t = 0; t < 3; ++t) {
        const std::string truck = "Truck" + std::to_string(t);
        EXPECT_TRUE(game->component<ParticleEffect>(truck + "/Smoke").isPlaying());
        // Checked before the touch, so that the effect playing afterwards can only come from it.
        EXPECT_FALSE(game->component<ParticleEffect>(truck + "/Nitro").isPlaying());
    }
    TruckDigParticles::OnPlayerTouched.raise();
    // No frame runs after the event is raised, so the nitro has to start within the event call
    // itself.
    for (int t = 0; t < 3; ++t)
        EXPECT_TRUE(
            game->component<ParticleEffect>("Truck" + std::to_string(t) + "/Nitro").isPlaying());
}

}  // namespace
}  // namespace regolith
