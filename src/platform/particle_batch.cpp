// A dying particle is swapped with the last live one of its range, so the live ones are always
// one run and a range never grows. Only the ranges with live particles are visited by a frame.
#include "platform/particle_batch.h"

#include <algorithm>
#include <cstring>

#include "platform/particle_effect.h"
#include "platform/scene_object.h"

namespace regolith {
namespace {

// Four particles' ages at once (GCC and Clang vectors: SSE on the desktop, SIMD or plain floats in
// the browser build, the same sums either way).
using Floats4 = float __attribute__((vector_size(16)));
using Ints4 = std::int32_t __attribute__((vector_size(16)));

}  // namespace

ParticleBatch::RangeId ParticleBatch::add(const ParticleEffect& owner, std::uint32_t room,
                                          bool worldSpace) {
    RangeId id = kNoRange;
    for (std::size_t i = 0; i < freeRanges_.size(); ++i) {
        if (ranges_[freeRanges_[i]].room != room) continue;
        id = freeRanges_[i];
        freeRanges_[i] = freeRanges_.back();
        freeRanges_.pop_back();
        break;
    }
    if (id == kNoRange) {
        Range made;
        made.first = static_cast<std::uint32_t>(age_.size());
        made.room = room;
        made.log = static_cast<std::uint32_t>(steps_.size());
        const std::size_t particles = age_.size() + room;
        age_.resize(particles);
        velocity_.resize(particles);
        local_.resize(particles);
        movedUpTo_.resize(particles);
        drawn_.resize(particles);
        steps_.resize(steps_.size() + kLoggedSteps);
        ranges_.push_back(made);
        // Room for every range in the lists, grown as the ranges grow: lighting a range in a
        // frame and freeing one never allocates.
        if (litInPoolOrder_.capacity() < ranges_.size())
            litInPoolOrder_.reserve(ranges_.capacity());
        if (freeRanges_.capacity() < ranges_.size()) freeRanges_.reserve(ranges_.capacity());
        id = static_cast<RangeId>(ranges_.size() - 1);
    }
    Range& range = ranges_[id];
    range.owner = &owner;
    range.ownerSlot = owner.poolSlot();
    range.worldSpace = worldSpace;
    range.inUse = true;
    range.live = 0;
    range.stepCount = 0;
    range.firstStep = 0;
    range.agedInFrame = 0;
    range.drawnInFrame = kNeverDrawn;
    return id;
}

void ParticleBatch::remove(RangeId id) {
    clear(id);
    ranges_[id].inUse = false;
    ranges_[id].owner = nullptr;
    freeRanges_.push_back(id);
}

std::vector<ParticleBatch::RangeId>::iterator ParticleBatch::firstAtOrAfter(
    std::uint32_t ownerSlot) {
    return std::lower_bound(
        litInPoolOrder_.begin(), litInPoolOrder_.end(), ownerSlot,
        [this](RangeId lit, std::uint32_t slot) { return ranges_[lit].ownerSlot < slot; });
}

// A few ranges light up or go dark a frame: a sorted insertion costs less than sorting the lit
// ones each time they are read.
void ParticleBatch::light(RangeId id) {
    litInPoolOrder_.insert(firstAtOrAfter(ranges_[id].ownerSlot), id);
}

void ParticleBatch::darken(RangeId id) {
    // Effects of another scene may share the slot: the range itself is looked for among them.
    auto at = firstAtOrAfter(ranges_[id].ownerSlot);
    while (*at != id) ++at;
    litInPoolOrder_.erase(at);
}

void ParticleBatch::moveParticle(std::uint32_t from, std::uint32_t to, bool worldSpace) {
    age_[to] = age_[from];
    velocity_[to] = velocity_[from];
    movedUpTo_[to] = movedUpTo_[from];
    drawn_[to] = drawn_[from];
    if (!worldSpace) local_[to] = local_[from];
}

void ParticleBatch::age(float deltaTime) {
    const std::uint64_t now = frame_ + 1;
    // Backwards, so that a range going dark leaves only ranges already aged to close its gap.
    for (std::size_t k = litInPoolOrder_.size(); k-- > 0;) {
        const RangeId id = litInPoolOrder_[k];
        Range& range = ranges_[id];
        const ParticleEffect& owner = *range.owner;
        if (range.worldSpace &&
            (now - range.needsFrom > kLoggedSteps || owner.gravity != range.gravity)) {
            // This frame's step takes the place of one a particle still needs, or the pull
            // changes: the particles are moved up to now first, with the pull they had.
            catchUpInWorld(range, frame_, frameSteps_[frame_ % kLoggedSteps]);
            range.needsFrom = frame_;
            range.gravity = owner.gravity;
        }
        // Every particle first, four at a time in one vector add (each lane the same float sum as
        // one particle's own), then the dead taken out if there are any: each is aged once either
        // way, and the dead leave in the same order as when each was tested right after its
        // ageing.
        float* const age = age_.data() + range.first;
        std::uint32_t live = range.live;
        const float lifetime = owner.lifetime;
        const Floats4 step{deltaTime, deltaTime, deltaTime, deltaTime};
        const Floats4 limit{lifetime, lifetime, lifetime, lifetime};
        Ints4 dead{0, 0, 0, 0};
        std::uint32_t i = 0;
        for (; i + 4 <= live; i += 4) {
            Floats4 four;
            std::memcpy(&four, age + i, sizeof four);
            four += step;
            std::memcpy(age + i, &four, sizeof four);
            dead |= four >= limit;
        }
        bool someDied = (dead[0] | dead[1] | dead[2] | dead[3]) != 0;
        for (; i < live; ++i) {
            age[i] += deltaTime;
            someDied |= age[i] >= lifetime;
        }
        if (someDied) {
            for (i = 0; i < live;) {
                if (age[i] >= lifetime) {
                    --live;
                    moveParticle(range.first + live, range.first + i, range.worldSpace);
                    continue;
                }
                ++i;
            }
            // The oldest may have gone: what the rest need of the log starts later.
            if (range.worldSpace) {
                const std::uint64_t* const movedUpTo = movedUpTo_.data() + range.first;
                range.needsFrom = now;
                for (i = 0; i < live; ++i)
                    range.needsFrom = std::min(range.needsFrom, movedUpTo[i]);
            }
        }
        range.live = live;
        range.agedInFrame = now;
        if (live == 0) {
            darken(id);
        } else if (range.worldSpace && range.drawnInFrame == frame_) {
            // Drawn last frame, it will be this one: its particles take this frame's step now,
            // while their arrays are at hand, with the same sums the drawing would do (the pull
            // is the one the drawing would read, taken at ageing; those emitted later in the
            // frame start at this frame and need no step).
            catchUpInWorld(range, now, deltaTime);
            range.needsFrom = now;
        }
    }
    // World down is the same wherever an object stands: one step for every range in the world,
    // its pull made from each range's gravity when a particle is caught up. A range in its
    // object's space logs its own, in the effect's step, where the object is turned then.
    frameSteps_[now % kLoggedSteps] = deltaTime;
    frame_ = now;
}

void ParticleBatch::clear(RangeId id) {
    Range& range = ranges_[id];
    if (range.live > 0) darken(id);
    range.live = 0;
    range.agedInFrame = 0;
    range.firstStep = range.stepCount;
}

void ParticleBatch::restartLog(RangeId id) {
    Range& range = ranges_[id];
    if (range.live == 0) range.firstStep = range.stepCount;
}

void ParticleBatch::logStep(RangeId id, const Step& step) {
    logStep(ranges_[id], step);
}

void ParticleBatch::logStep(Range& range, const Step& step) {
    if (range.stepCount - range.firstStep == kLoggedSteps) {
        // Full: forget the steps every live particle has had; if one still needs the oldest,
        // catch them all up.
        std::uint64_t needed = range.stepCount;
        const std::uint64_t* const movedUpTo = movedUpTo_.data() + range.first;
        for (std::uint32_t i = 0; i < range.live; ++i) needed = std::min(needed, movedUpTo[i]);
        if (needed == range.firstStep) {
            catchUp(range);
            needed = range.stepCount;
        }
        range.firstStep = needed;
    }
    steps_[range.log + range.stepCount % kLoggedSteps] = step;
    ++range.stepCount;
}

void ParticleBatch::spawn(RangeId id, Vec3 position, Vec3 velocity, float size, const Color& color,
                          bool additive) {
    Range& range = ranges_[id];
    const std::uint32_t particle = range.first + range.live;
    movedUpTo_[particle] = range.worldSpace ? frame_ : range.stepCount;
    if (range.live == 0) {
        range.needsFrom = frame_;
        range.gravity = range.owner->gravity;
    }
    velocity_[particle] = velocity;
    age_[particle] = 0;
    DrawnParticle& drawn = drawn_[particle];
    drawn.size = size;
    drawn.color = color;
    drawn.additive = additive;
    positionOf(range, particle) = position;
    if (range.live++ == 0) light(id);
}

ParticleBatch::Fade ParticleBatch::fadeOf(const Range& range) {
    const ParticleEffect& owner = *range.owner;
    const Color& from = owner.color;
    const Color& to = owner.colorEnd;
    return {owner.lifetime, owner.size, owner.sizeEnd - owner.size, from,
            Color{to.r - from.r, to.g - from.g, to.b - from.b, to.a - from.a}};
}

void ParticleBatch::followAge(const Fade& fade, std::uint32_t particle) {
    const float life = age_[particle] / fade.lifetime;
    DrawnParticle& drawn = drawn_[particle];
    drawn.size = fade.size + fade.sizeChange * life;
    drawn.color = {fade.from.r + fade.change.r * life, fade.from.g + fade.change.g * life,
                   fade.from.b + fade.change.b * life, fade.from.a + fade.change.a * life};
}

void ParticleBatch::catchUp(const Range& range) {
    if (range.worldSpace) {
        catchUpInWorld(range, frame_, frameSteps_[frame_ % kLoggedSteps]);
        return;
    }
    const Step* const log = steps_.data() + range.log;
    const std::uint64_t now = range.stepCount;
    const Fade fade = fadeOf(range);
    for (std::uint32_t particle = range.first; particle < range.first + range.live; ++particle) {
        std::uint64_t& movedUpTo = movedUpTo_[particle];
        if (movedUpTo == now) continue;
        Vec3& position = local_[particle];
        Vec3& velocity = velocity_[particle];
        for (; movedUpTo < now; ++movedUpTo) {
            const Step& step = log[movedUpTo % kLoggedSteps];
            velocity += step.pull;
            position += velocity * step.deltaTime;
        }
        followAge(fade, particle);
    }
}

// Frame f's step is at f % kLoggedSteps; a particle moved up to frame m takes m + 1 onwards. The
// last step, upTo's, is given: ageing moves the particles before it is logged.
void ParticleBatch::catchUpInWorld(const Range& range, std::uint64_t upTo, float lastStep) {
    const float gravity = range.gravity;
    const Fade fade = fadeOf(range);
    // Looked at every frame, a particle lacks only the last step: its pull is made once.
    const Vec3 lastPull = Vec3(0, -1, 0) * (gravity * lastStep);
    for (std::uint32_t particle = range.first; particle < range.first + range.live; ++particle) {
        std::uint64_t& movedUpTo = movedUpTo_[particle];
        if (movedUpTo == upTo) continue;
        Vec3& position = drawn_[particle].position;
        Vec3& velocity = velocity_[particle];
        for (; movedUpTo + 1 < upTo; ++movedUpTo) {
            const float deltaTime = frameSteps_[(movedUpTo + 1) % kLoggedSteps];
            velocity += Vec3(0, -1, 0) * (gravity * deltaTime);
            position += velocity * deltaTime;
        }
        velocity += lastPull;
        position += velocity * lastStep;
        movedUpTo = upTo;
        followAge(fade, particle);
    }
}

std::span<const DrawnParticle> ParticleBatch::drawn(RangeId id) {
    Range& range = ranges_[id];
    DrawnParticle* const first = drawn_.data() + range.first;
    if (range.live == 0) return {first, std::size_t{0}};
    // Moved up to now by this frame's ageing when drawn in the last one.
    if (!range.worldSpace || range.drawnInFrame + 1 != frame_) catchUp(range);
    range.drawnInFrame = frame_;
    const ParticleEffect& owner = *range.owner;
    if (!range.worldSpace) {
        const Mat4 toWorld = owner.object().worldMatrix();
        for (std::uint32_t i = 0; i < range.live; ++i)
            first[i].position = Vec3(toWorld * glm::vec4(local_[range.first + i], 1.0f));
    }
    if (first->additive != owner.additive)
        for (std::uint32_t i = 0; i < range.live; ++i) first[i].additive = owner.additive;
    return {first, range.live};
}

std::span<const Vec3> ParticleBatch::velocities(RangeId id) {
    const Range& range = ranges_[id];
    catchUp(range);
    return {velocity_.data() + range.first, range.live};
}

std::span<const float> ParticleBatch::ages(RangeId id) const {
    const Range& range = ranges_[id];
    return {age_.data() + range.first, range.live};
}

}  // namespace regolith
