// A particle effect (dust, smoke, sparks): emits particles from its object in a cone around the
// object's forward (+Z), simulated with the engine's deltaTime and random numbers, so that runs
// replay exactly. Its pool is a range of the engine's particle batch (particle_batch.h), taken on
// creation: the batch ages every effect's particles at once before the frame's steps, and the
// effect's own per-frame step logs the frame's movement and emits, at its place in creation order.
// Nothing is allocated per frame. Listens to Play()/Stop() (bindable) and its own activation;
// raises nothing.
#pragma once

#include <span>

#include "platform/component.h"
#include "platform/drawn_particle.h"
#include "platform/math.h"
#include "platform/particle_batch.h"

namespace regolith {

class Registry;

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
    bool worldSpace = true;  // false: particles move with the object; fixed on creation
    bool additive = false;   // adds light (sparks) instead of covering (dust)

    // Starts emitting from the beginning of a cycle; does nothing while already emitting or while
    // the object is inactive.
    void Play();
    // Stops emitting; live particles finish their life.
    void Stop();
    bool isPlaying() const { return playing_; }

    ~ParticleEffect() override;

    // The live particles, in the world, for drawing: valid until the next frame step.
    std::span<const DrawnParticle> particles() const;
    // Whether particles() has any, without bringing them up to date.
    bool hasParticles() const { return liveCount() > 0; }
    // Their velocities (in the world, or in the object's space) and seconds since emission, in
    // the order of particles().
    std::span<const Vec3> velocities() const;
    std::span<const float> ages() const;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

  private:
    friend void registerSceneServices(Registry&);

    struct Emitter {
        Vec3 position;  // world space; the origin in local space
        Quat rotation;  // world space only
        float cosEdge;  // of the emission cone
    };

    void emit(float deltaTime);
    void spawn(const Emitter& from);

    std::uint32_t liveCount() const { return batch_ ? batch_->live(range_) : 0; }
    std::uint32_t poolSize() const { return batch_ ? batch_->room(range_) : 0; }

    // Shown in dumps as "playing"; a scene may not set it, a clone of a playing effect plays.
    bool playing_ = false;
    bool simulatesInWorld_ = true;  // worldSpace as it was on creation
    float emittingFor_ = 0;
    float pendingEmissions_ = 0;
    ParticleBatch* batch_ = nullptr;  // null: no pool (not created yet, or maxParticles 0)
    ParticleBatch::RangeId range_ = ParticleBatch::kNoRange;
};

}  // namespace regolith
