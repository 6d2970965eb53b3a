// Playing and stopping, emission bounded by duration and pool, the emission cone, replay with
// the same seed, and no allocation once an effect runs steadily.
#include "platform/particle_effect.h"

#include <gtest/gtest.h>

#include "platform/engine_fixture.h"
#include "platform/scene_loader.h"
#include "platform/scene_services_registration.h"
#include "support/allocation_counter.h"

namespace regolith {
namespace {

// Drives the effects of one fixture scene through whole engine frames and compares their live
// particles with counts worked out by hand. ParticleScene loads the scene and steps it; the tests
// then fetch Spray, which starts by itself, Burst, which waits for Play, or Flood, which wants
// more particles than its pool holds. Other tests compare separately built scenes that must agree
// to the last bit, count allocations, or load scenes that must be refused.
constexpr float kStep = 0.25f;  // exact in binary: emission counts come out whole

class ParticleScene : public TestEngine {
  public:
    ParticleScene() {
        // Registration precedes the load, since a scene names its components by registered type.
        registerSceneServices(registry);
        loadFixture("fx_particles");
    }

    ParticleEffect& effect(const char* path) { return component<ParticleEffect>(path); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine().runFrame(FrameInput{kStep, 0, {}});
    }
};

TEST(ParticleEffect, PlayOnAwakeStopAndPlayAgain) {
    ParticleScene scene;
    ParticleEffect& spray = scene.effect("Spray");
    const ComponentType& type = *spray.type();
    EXPECT_TRUE(spray.isPlaying()) << "playOnAwake";
    EXPECT_FALSE(scene.effect("Burst").isPlaying());
    scene.run(4);
    // A frame of 0.25 s emits 10, as the end of this test shows, so four frames give 40.
    EXPECT_EQ(spray.particles().size(), 40u);

    type.operation("Stop")->invoke(spray);
    EXPECT_FALSE(spray.isPlaying());
    // Here write yields the field's value as a dump would show it.
    EXPECT_EQ(type.field("playing")->write(spray), false) << "dumps show it stopped";
    scene.run(2);
    // Each batch of 10 is live for four frames, so two frames after the stop the two oldest
    // batches are gone, and two frames later the rest.
    EXPECT_EQ(spray.particles().size(), 20u) << "no new particles; the live ones finish their life";
    scene.run(2);
    EXPECT_TRUE(spray.particles().empty());

    type.operation("Play")->invoke(spray);
    EXPECT_EQ(type.field("playing")->write(spray), true);
    scene.run(1);
    EXPECT_EQ(spray.particles().size(), 10u);
}

TEST(ParticleEffect, DeactivatingClearsAndReactivatingPlaysOnAwake) {
    ParticleScene scene;
    ParticleEffect& spray = scene.effect("Spray");
    scene.run(2);
    spray.object().setActive(false);
    EXPECT_FALSE(spray.isPlaying());
    EXPECT_TRUE(spray.particles().empty());
    spray.Play();
    EXPECT_FALSE(spray.isPlaying()) << "an inactive effect cannot play";
    // playOnAwake acts again on reactivation, not just when the scene loads.
    spray.object().setActive(true);
    EXPECT_TRUE(spray.isPlaying());
}

TEST(ParticleEffect, NonLoopingEffectEmitsForItsDurationAndEndsByItself) {
    ParticleScene scene;
    ParticleEffect& burst = scene.effect("Burst");
    burst.Play();
    // 2 particles a frame for 4 frames, each living 2 frames.
    const std::size_t live[] = {2, 4, 4, 4, 2, 0, 0};
    // Playing ends on the fourth frame while particles are still alive. The batch of frame n
    // counts in frames n and n + 1: frame 3 shows batches 2 and 3, frame 4 only batch 3, frame 5
    // none.
    const bool playing[] = {true, true, true, false, false, false, false};
    for (int frame = 0; frame < 7; ++frame) {
        scene.run(1);
        EXPECT_EQ(burst.particles().size(), live[frame]) << "frame " << frame;
        EXPECT_EQ(burst.isPlaying(), playing[frame]) << "frame " << frame;
    }
    burst.Play();
    scene.run(1);
    EXPECT_EQ(burst.particles().size(), 2u) << "a finished effect plays again";
}

TEST(ParticleEffect, PoolBoundsTheLiveParticles) {
    ParticleScene scene;
    ParticleEffect& flood = scene.effect("Flood");
    for (int frame = 0; frame < 6; ++frame) {
        scene.run(1);
        EXPECT_EQ(flood.particles().size(), 10u) << "250 due a frame, 10 places";
    }
}

TEST(ParticleEffect, ParticlesLeaveInTheConeAndChangeOverTheirLife) {
    ParticleScene scene;
    ParticleEffect& spray = scene.effect("Spray");  // turned so that its cone opens upward
    scene.run(3);
    const auto particles = spray.particles();
    const auto velocities = spray.velocities();
    const auto ages = spray.ages();
    ASSERT_EQ(particles.size(), 30u);
    ASSERT_EQ(velocities.size(), 30u);
    ASSERT_EQ(ages.size(), 30u);
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const DrawnParticle& particle = particles[i];
        float life = ages[i] / spray.lifetime;
        EXPECT_NEAR(glm::length(velocities[i]), 2, 1e-4f);
        float degreesFromUp = glm::degrees(std::acos(glm::normalize(velocities[i]).y));
        EXPECT_LE(degreesFromUp, 30.01f);
        Vec3 travelled = particle.position - Vec3{1, 2, 3};
        EXPECT_NEAR(glm::length(travelled), 2 * ages[i], 1e-4f);
        EXPECT_NEAR(particle.size, 0.2f + 1.0f * life, 1e-5f);
        EXPECT_NEAR(particle.color.r, 1 - life, 1e-5f);
        EXPECT_NEAR(particle.color.b, life, 1e-5f);
        EXPECT_NEAR(particle.color.a, (128.0f / 255) * (1 - life), 1e-5f);
    }
}

// A local-space effect's particles move with its object: drawn where the object's transform puts
// their local positions, and pulled down along world -Y whichever way the object is turned.
TEST(ParticleEffect, LocalSpaceParticlesFollowTheirObject) {
    ParticleScene scene;
    ParticleEffect& local = scene.effect("Local");
    scene.run(2);
    const std::vector<DrawnParticle> before(local.particles().begin(), local.particles().end());
    ASSERT_EQ(before.size(), 8u);
    local.object().setPosition(local.object().position() + Vec3{5, 0, 0});
    const auto moved = local.particles();
    ASSERT_EQ(moved.size(), before.size());
    for (std::size_t i = 0; i < moved.size(); ++i)
        EXPECT_NEAR(glm::distance(moved[i].position, before[i].position + Vec3{5, 0, 0}), 0, 1e-4f)
            << i;
    // Turned on its side, gravity still pulls each particle along world -Y. No particle dies in
    // this frame: the ones seen before keep their places, the newborn come after them.
    const std::vector<Vec3> velocitiesBefore(local.velocities().begin(), local.velocities().end());
    scene.run(1);
    const auto velocities = local.velocities();
    ASSERT_EQ(velocities.size(), 12u);
    for (std::size_t i = 0; i < velocitiesBefore.size(); ++i) {
        const Vec3 gained = rotate(local.object().rotation(), velocities[i] - velocitiesBefore[i]);
        EXPECT_NEAR(glm::distance(gained, Vec3{0, -4 * kStep, 0}), 0, 1e-4f) << i;
    }
}

TEST(ParticleEffect, ParticlesReplayFromTheEnginesRandomNumbers) {
    auto positionsAfter = [](int drawsBefore) {
        ParticleScene scene;
        for (int i = 0; i < drawsBefore; ++i) scene.engine().random().next();
        scene.run(30);
        std::vector<Vec3> positions;
        for (const char* path : {"Spray", "Flood"})
            for (const DrawnParticle& particle : scene.effect(path).particles())
                positions.push_back(particle.position);
        return positions;
    };
    std::vector<Vec3> first = positionsAfter(0);
    ASSERT_EQ(first.size(), 50u);
    EXPECT_EQ(positionsAfter(0), first) << "same seed, same particles";
    EXPECT_NE(positionsAfter(1), first) << "another point of the random stream, other particles";
}

// Particles move only when looked at; looking every frame or once at the end must give the same
// particles to the last bit, also when they outlive the log of steps (Flood, Spray) or not
// (Burst), with frames of varying length, and when an effect's gravity changes under them.
TEST(ParticleEffect, ParticlesLookedAtLateAreWhereFrameByFrameWouldHavePutThem) {
    struct Seen {
        std::vector<DrawnParticle> drawn;
        std::vector<Vec3> velocities;
        std::vector<float> ages;
    };
    constexpr const char* kPaths[] = {"Spray", "Burst", "Flood", "Local"};
    auto particlesAfter = [&](bool lookEveryFrame) {
        ParticleScene scene;
        scene.effect("Burst").Play();
        for (int frame = 0; frame < 700; ++frame) {
            scene.engine().runFrame(FrameInput{frame % 3 ? 1.0f / 240 : 1.0f / 200, 0, {}});
            if (frame == 400) scene.effect("Burst").Play();
            if (frame == 500) scene.effect("Flood").gravity = -2;  // set by code mid-life
            if (lookEveryFrame || frame % 233 == 0)
                for (const char* path : kPaths) scene.effect(path).particles();
        }
        Seen seen;
        for (const char* path : kPaths) {
            const ParticleEffect& effect = scene.effect(path);
            seen.drawn.insert(seen.drawn.end(), effect.particles().begin(),
                              effect.particles().end());
            seen.velocities.insert(seen.velocities.end(), effect.velocities().begin(),
                                   effect.velocities().end());
            seen.ages.insert(seen.ages.end(), effect.ages().begin(), effect.ages().end());
        }
        return seen;
    };
    const Seen everyFrame = particlesAfter(true), late = particlesAfter(false);
    ASSERT_EQ(late.drawn.size(), everyFrame.drawn.size());
    ASSERT_GT(late.drawn.size(), 40u);
    for (std::size_t i = 0; i < late.drawn.size(); ++i) {
        EXPECT_EQ(late.drawn[i].position, everyFrame.drawn[i].position) << i;
        EXPECT_EQ(late.velocities[i], everyFrame.velocities[i]) << i;
        EXPECT_EQ(late.drawn[i].size, everyFrame.drawn[i].size) << i;
        EXPECT_EQ(late.ages[i], everyFrame.ages[i]) << i;
        EXPECT_EQ(late.drawn[i].color, everyFrame.drawn[i].color) << i;
    }
}

// Plays effects in its per-frame step, once armed.
class PlaysInItsStep : public Component {
  public:
    std::vector<ParticleEffect*> effects;
    void onUpdate() override {
        for (ParticleEffect* effect : effects) effect->Play();
        effects.clear();
    }
};

// The frame ages every effect's particles at once, but each effect emits at its own place in
// creation order: one played by a component before it emits that frame, one played after its
// step has passed emits from the next.
TEST(ParticleEffect, AnEffectEmitsAtItsPlaceInCreationOrder) {
    TestEngine scene;
    registerSceneServices(scene.registry);
    scene.registry.component<PlaysInItsStep>("PlaysInItsStep");
    const char* effect = R"({"type": "ParticleEffect", "playOnAwake": false, "rate": 4})";
    scene.loadJson("Main", std::string(R"({"objects": [{"name": "Early", "components": [)") +
                               effect + R"(]}, {"name": "Player", "components": [
        {"type": "PlaysInItsStep"}]}, {"name": "Late", "components": [)" +
                               effect + "]}]}");
    ParticleEffect& early = scene.component<ParticleEffect>("Early");
    ParticleEffect& late = scene.component<ParticleEffect>("Late");
    scene.engine().runFrame(FrameInput{kStep, 0, {}});
    scene.component<PlaysInItsStep>("Player").effects = {&early, &late};
    scene.engine().runFrame(FrameInput{kStep, 0, {}});
    EXPECT_EQ(early.particles().size(), 0u) << "its step had passed";
    EXPECT_EQ(late.particles().size(), 1u) << "its step was still ahead";
    scene.engine().runFrame(FrameInput{kStep, 0, {}});
    EXPECT_EQ(early.particles().size(), 1u);
    EXPECT_EQ(late.particles().size(), 2u);
}

TEST(ParticleEffect, SteadyFramesAllocateNothing) {
    ParticleScene scene;
    scene.effect("Burst").Play();
    scene.run(10);
    FrameInput input{kStep, 0, {}};
    // Counting starts after ten frames, so storage that grows while the effects get going is not
    // counted.
    AllocationCounter counter;
    for (int frame = 0; frame < 50; ++frame) {
        scene.engine().runFrame(input);
        // Burst has run out by now, so starting an effect again is held to the same rule.
        if (frame == 20) scene.effect("Burst").Play();
    }
    EXPECT_EQ(counter.allocations(), 0);
}

// An effect made after one of the same pool size was destroyed takes its room in the engine's
// particles: the city's objects come and go with their effects, and that costs no allocation.
TEST(ParticleEffect, AnEffectMadeAfterOneWasDestroyedTakesItsRoom) {
    ParticleScene scene;
    const SceneObject& flood = scene.effect("Flood").object();
    auto cloneAndDestroy = [&] {
        SceneObject& copy = scene.engine().clone(flood);
        scene.run(2);
        EXPECT_EQ(copy.getComponent<ParticleEffect>()->particles().size(), 10u);
        scene.engine().destroy(copy);
        scene.run(1);
    };
    // The engine's lists of starts and of the destroyed swap their rooms: both filled by now.
    cloneAndDestroy();
    cloneAndDestroy();
    AllocationCounter counter;
    for (int i = 0; i < 3; ++i) cloneAndDestroy();
    EXPECT_EQ(counter.allocations(), 0);
    EXPECT_EQ(scene.effect("Flood").particles().size(), 10u) << "the first effect's own stay";
}

TEST(ParticleEffect, SceneCannotSetPlaying) {
    ParticleScene scene;
    auto document = nlohmann::json::parse(R"({"objects": [{"name": "Smoke", "components": [
        {"type": "ParticleEffect", "playing": true}]}]})");
    try {
        SceneLoader::build(scene.engine(), "Bad", "bad.json", document);
        // Reached only if build does not throw. FAIL records the failure and returns from the
        // test.
        FAIL() << "loaded";
    } catch (const SceneLoadError& error) {
        EXPECT_STREQ(error.what(),
                     "bad.json: object 'Smoke', field 'ParticleEffect.playing': shows whether the "
                     "effect plays and cannot be set; set playOnAwake to start it on activation");
    }
}

// Past 2^24 pending emissions adding or taking 1 no longer changes a float: a loop counting them
// one by one never ended. A huge step or rate fills the pool and the frame ends.
TEST(ParticleEffect, HugeStepsAndRatesFillThePoolAndEnd) {
    ParticleScene scene;
    ParticleEffect& flood = scene.effect("Flood");
    // This is 2^31 seconds in one frame. At Flood's 1000 particles a second, some 2 * 10^12 are
    // due, far beyond the range of a 32-bit int.
    scene.engine().runFrame(FrameInput{2147483648.0f, 0, {}});
    EXPECT_EQ(flood.particles().size(), 10u);
    flood.rate = 1e30f;  // set by code, not by a scene: taken as the highest rate
    scene.run(3);
    EXPECT_EQ(flood.particles().size(), 10u);
    // Multiplied by a rate above 1, this step overflows a float to infinity.
    scene.engine().runFrame(FrameInput{std::numeric_limits<float>::max(), 0, {}});
    EXPECT_EQ(flood.particles().size(), 10u);
}

TEST(ParticleEffect, SceneRateAboveTheLimitIsRefused) {
    ParticleScene scene;
    auto document = nlohmann::json::parse(R"({"objects": [{"name": "Smoke", "components": [
        {"type": "ParticleEffect", "rate": 1e9}]}]})");
    try {
        SceneLoader::build(scene.engine(), "Bad", "bad.json", document);
        FAIL() << "loaded";
    } catch (const SceneLoadError& error) {
        // Only the place named by the message is pinned, not the wording of the reason.
        EXPECT_NE(
            std::string(error.what()).find("bad.json: object 'Smoke', field 'ParticleEffect.rate'"),
            std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace regolith
