// The live particles of every particle effect of the engine, in arrays of their own: each effect
// has a range of them, its pool, fixed on creation; its live particles are packed at the front of
// it. The frame ages every live particle of every effect in one pass (age), before the per-frame
// steps, and logs the frame's step once for all those in the world (their gravity read then);
// each effect then emits in its own step, at its place in creation order, so that random numbers
// are drawn as they always were.
//
// Particles move only when looked at (drawn): each frame's step is logged, and a particle is
// caught up over the steps it missed with the same arithmetic, in the same order, as
// frame by frame: velocity += pull, then position += velocity * deltaTime, each step in turn; its
// size and colour then follow its age. A headless run, where nothing looks, never moves one.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/drawn_particle.h"
#include "platform/math.h"

namespace regolith {

class ParticleEffect;

class ParticleBatch {
  public:
    using RangeId = std::uint32_t;
    static constexpr RangeId kNoRange = ~RangeId{0};
    // Frames a particle can lag behind before the log makes room: more than most lifetimes.
    static constexpr std::uint32_t kLoggedSteps = 128;

    // One frame's movement, applied to a particle when it is caught up.
    struct Step {
        float deltaTime;
        Vec3 pull;  // velocity gained over the frame
    };

    ParticleBatch() = default;
    ParticleBatch(const ParticleBatch&) = delete;
    ParticleBatch& operator=(const ParticleBatch&) = delete;

    // Room for `room` particles of `owner`, simulated in the world or in its object's space. A
    // range freed by an effect of the same room is taken again, so that an effect cloned as often
    // as one was destroyed allocates nothing.
    RangeId add(const ParticleEffect& owner, std::uint32_t room, bool worldSpace);
    void remove(RangeId range);

    // Ages every live particle of every effect by deltaTime and drops those past their lifetime.
    void age(float deltaTime);

    std::uint32_t live(RangeId range) const { return ranges_[range].live; }
    std::uint32_t room(RangeId range) const { return ranges_[range].room; }
    // Every particle gone, and the log starts over.
    void clear(RangeId range);
    // Whether `age` found live particles in this range this frame. For a range simulated in its
    // object's space, their step is then due (logStep); `age` logs the steps of the others.
    bool agedThisFrame(RangeId range) const { return ranges_[range].agedInFrame == frame_; }
    // Forgets the steps no live particle needs (none lives).
    void restartLog(RangeId range);
    void logStep(RangeId range, const Step& step);

    // A new live particle at the end of the range's live ones, caught up to now.
    void spawn(RangeId range, Vec3 position, Vec3 velocity, float size, const Color& color,
               bool additive);

    // The range's live particles caught up to now, in the world: valid until the next frame.
    std::span<const DrawnParticle> drawn(RangeId range);
    // Their velocities (in the simulation's space: the world, or the object's) and ages.
    std::span<const Vec3> velocities(RangeId range);
    std::span<const float> ages(RangeId range) const;

    // The ranges with live particles (a range is lit while it has any), by their owners' slots in
    // their pools: the order in which a walk of a scene's effects meets them, kept as ranges light
    // up and go dark, so that a reader of the live ones alone draws them as that walk would.
    std::span<const RangeId> litInPoolOrder() const { return litInPoolOrder_; }
    const ParticleEffect& owner(RangeId range) const { return *ranges_[range].owner; }

  private:
    static constexpr std::uint64_t kNeverDrawn = ~std::uint64_t{0};
    struct Range {
        const ParticleEffect* owner = nullptr;  // its lifetime, sizes and colours
        std::uint32_t first = 0;
        std::uint32_t room = 0;
        std::uint32_t live = 0;
        std::uint32_t ownerSlot = 0;  // the owner's slot in its pool
        std::uint32_t log = 0;        // where its ring of steps starts in steps_
        bool worldSpace = true;
        bool inUse = false;
        // Steps are counted from the range's creation; step s is at s % kLoggedSteps of the ring,
        // from firstStep on.
        std::uint64_t stepCount = 0;
        std::uint64_t firstStep = 0;
        std::uint64_t agedInFrame = 0;
        // In the world: the frame the least moved particle is moved up to, or earlier; and the
        // gravity of the frames since.
        std::uint64_t needsFrom = 0;
        float gravity = 0;
        std::uint64_t drawnInFrame = kNeverDrawn;  // the last frame its particles were drawn
    };

    void logStep(Range& range, const Step& step);
    void light(RangeId range);
    void darken(RangeId range);
    std::vector<RangeId>::iterator firstAtOrAfter(std::uint32_t ownerSlot);
    void catchUp(const Range& range);
    void catchUpInWorld(const Range& range, std::uint64_t upTo, float lastStep);
    // What a particle's size and colour are made of, read once for all the particles of a range:
    // the differences are the same floats each particle's own subtraction would give.
    struct Fade {
        float lifetime, size, sizeChange;
        Color from, change;
    };
    static Fade fadeOf(const Range& range);
    void followAge(const Fade& fade, std::uint32_t particle);
    void moveParticle(std::uint32_t from, std::uint32_t to, bool worldSpace);
    Vec3& positionOf(const Range& range, std::uint32_t particle) {
        return range.worldSpace ? drawn_[particle].position : local_[particle];
    }

    std::vector<Range> ranges_;
    std::vector<RangeId> freeRanges_;
    std::vector<RangeId> litInPoolOrder_;
    std::vector<Step> steps_;  // kLoggedSteps a range in its object's space
    std::uint64_t frame_ = 0;  // frames aged so far
    // The last frames' deltaTimes, the steps of every range in the world.
    std::array<float, kLoggedSteps> frameSteps_{};
    // One entry a particle, ranges side by side. A world-space particle moves in its drawn
    // record; one in its object's space moves in local_ and is put in the world when drawn.
    std::vector<float> age_;  // seconds since emission
    std::vector<Vec3> velocity_;
    std::vector<Vec3> local_;
    std::vector<std::uint64_t> movedUpTo_;  // the step the particle is moved up to
    std::vector<DrawnParticle> drawn_;
};

}  // namespace regolith
