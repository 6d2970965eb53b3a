// A particle effect (dust, smoke, sparks): emits particles from its object in a cone around the
// object's forward (+Z), simulated in onUpdate with the engine's deltaTime and random numbers, so
// that runs replay exactly. The pool is made once on creation; nothing is allocated per frame.
// Listens to Play()/Stop() (bindable) and its own activation; raises nothing.
//
// Each frame only ages the particles (their age decides when they die, which decides the room
// for new ones and so the random numbers drawn); their movement, size and colour are caught up
// when they are looked at, from a log of the frames' steps, with the same arithmetic in the same
// order. A headless run, where nothing looks, never moves a particle.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace regolith {

class Registry;

struct Particle {
    Vec3 position{0, 0, 0};  // world space, or the object's local space (see worldSpace)
    Vec3 velocity{0, 0, 0};
    float size = 1;  // world units across
    Color color{1, 1, 1, 1};
    float age = 0;  // seconds since emission
};

class ParticleEffect : public Component {
  public:
    // The most particles a second a scene may ask for; a scene value above it is refused at load.
    static constexpr float kMaxRate = 100000;

    bool playOnAwake = true;  // plays on each activation
    bool looping = true;      // false: emits for `duration` seconds, then stops by itself
    float duration = 1;       // seconds of emission of one cycle
    float rate = 10;          // particles emitted per second, 0..kMaxRate
    float lifetime = 1;       // seconds a particle lives
    float speed = 1;          // units per second at emission
    float spread = 25;        // degrees between the cone's axis (the object's +Z) and its edge
    float size = 0.5f;        // at emission ..
    float sizeEnd = 0.5f;     // .. at the end of life, linear between
    Color color{1, 1, 1, 1};
    Color colorEnd{1, 1, 1, 0};
    float gravity = 0;       // downward acceleration, units per second squared along world -Y
    int maxParticles = 64;   // pool size, fixed on creation: emission beyond it is dropped
    bool worldSpace = true;  // false: particles move with the object
    bool additive = false;   // adds light (sparks) instead of covering (dust)

    // Starts emitting from the beginning of a cycle; does nothing while already emitting or while
    // the object is inactive.
    void Play();
    // Stops emitting; live particles finish their life.
    void Stop();
    bool isPlaying() const { return playing_; }

    // The live particles, for drawing; valid until the next frame step.
    std::span<const Particle> particles() const;
    // A particle's position in the world, whichever space the effect simulates in.
    Vec3 worldPosition(const Particle& particle) const;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

  private:
    friend void registerSceneServices(Registry&);

    // One frame's movement, applied to a particle when it is caught up.
    struct Step {
        float deltaTime;
        Vec3 pull;  // velocity gained over the frame
    };
    // Frames a particle can lag behind before the log makes room: more than most lifetimes.
    static constexpr std::size_t kLoggedSteps = 128;

    void age(float deltaTime);
    void logStep(const Step& step);
    void catchUp(std::size_t particle) const;
    void catchUpAll() const;
    struct Emitter {
        Vec3 position;  // world space; the origin in local space
        Quat rotation;  // world space only
        float cosEdge;  // of the emission cone
    };

    void emit(float deltaTime);
    void spawn(const Emitter& from);

    // Shown in dumps as "playing"; a scene may not set it, a clone of a playing effect plays.
    bool playing_ = false;
    float emittingFor_ = 0;
    float pendingEmissions_ = 0;
    mutable std::vector<Particle> pool_;
    // The step each particle is moved up to; steps are counted from the effect's creation.
    mutable std::vector<std::uint64_t> movedUpTo_;
    std::vector<Step> steps_;  // a ring: step s is at s % kLoggedSteps, from firstStep_ on
    std::uint64_t firstStep_ = 0;
    std::uint64_t stepCount_ = 0;
    std::size_t liveCount_ = 0;
};

}  // namespace regolith
