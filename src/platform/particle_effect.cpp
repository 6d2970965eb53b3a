// Live particles are packed at the front of the pool: a dying particle is swapped with the last
// live one, so the live ones are always one span and the pool never grows. A particle caught up
// over steps k..n does exactly what it would have done frame by frame: velocity += pull, then
// position += velocity * deltaTime, each step in turn; its size and colour follow its age.
#include "platform/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace regolith {
namespace {

Color mix(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

}  // namespace

void ParticleEffect::Play() {
    if (playing_ || !object().activeInHierarchy()) return;
    playing_ = true;
    emittingFor_ = 0;
    pendingEmissions_ = 0;
}

void ParticleEffect::Stop() {
    playing_ = false;
}

Vec3 ParticleEffect::worldPosition(const Particle& particle) const {
    if (worldSpace) return particle.position;
    return Vec3(object().worldMatrix() * glm::vec4(particle.position, 1.0f));
}

std::span<const Particle> ParticleEffect::particles() const {
    catchUpAll();
    return {pool_.data(), liveCount_};
}

void ParticleEffect::onCreate() {
    pool_.resize(static_cast<std::size_t>(std::max(maxParticles, 0)));
    movedUpTo_.resize(pool_.size());
    if (!pool_.empty()) steps_.resize(kLoggedSteps);
}

void ParticleEffect::onEnable() {
    if (playOnAwake) Play();
}

void ParticleEffect::onDisable() {
    playing_ = false;
    liveCount_ = 0;
    firstStep_ = stepCount_;
}

void ParticleEffect::onUpdate() {
    if (!playing_ && liveCount_ == 0) return;  // a stopped, empty effect costs one test
    float deltaTime = engine().time().deltaTime;
    age(deltaTime);
    if (playing_) emit(deltaTime);
}

void ParticleEffect::age(float deltaTime) {
    if (liveCount_ == 0) {
        firstStep_ = stepCount_;  // nobody is behind: the log starts over
        return;
    }
    // Gravity pulls along world -Y; in local space that is the object's view of world down.
    Vec3 down = worldSpace ? Vec3(0, -1, 0) : rotate(glm::inverse(object().rotation()), {0, -1, 0});
    for (std::size_t i = 0; i < liveCount_;) {
        Particle& particle = pool_[i];
        particle.age += deltaTime;
        if (particle.age >= lifetime) {
            --liveCount_;
            particle = pool_[liveCount_];
            movedUpTo_[i] = movedUpTo_[liveCount_];
            continue;
        }
        ++i;
    }
    logStep({deltaTime, down * (gravity * deltaTime)});
}

void ParticleEffect::logStep(const Step& step) {
    if (stepCount_ - firstStep_ == kLoggedSteps) {
        // Full: forget the steps every live particle has had; if one still needs the oldest,
        // catch them all up.
        std::uint64_t needed = stepCount_;
        for (std::size_t i = 0; i < liveCount_; ++i) needed = std::min(needed, movedUpTo_[i]);
        if (needed == firstStep_) {
            catchUpAll();
            needed = stepCount_;
        }
        firstStep_ = needed;
    }
    steps_[stepCount_ % kLoggedSteps] = step;
    ++stepCount_;
}

void ParticleEffect::catchUp(std::size_t index) const {
    std::uint64_t& movedUpTo = movedUpTo_[index];
    if (movedUpTo == stepCount_) return;
    Particle& particle = pool_[index];
    for (; movedUpTo < stepCount_; ++movedUpTo) {
        const Step& step = steps_[movedUpTo % kLoggedSteps];
        particle.velocity += step.pull;
        particle.position += particle.velocity * step.deltaTime;
    }
    float life = particle.age / lifetime;
    particle.size = size + (sizeEnd - size) * life;
    particle.color = mix(color, colorEnd, life);
}

void ParticleEffect::catchUpAll() const {
    for (std::size_t i = 0; i < liveCount_; ++i) catchUp(i);
}

void ParticleEffect::emit(float deltaTime) {
    float emitting = deltaTime;
    if (!looping) emitting = std::min(deltaTime, std::max(duration - emittingFor_, 0.0f));
    emittingFor_ += deltaTime;
    pendingEmissions_ += std::clamp(rate, 0.0f, kMaxRate) * emitting;
    // Whole emissions are taken at once and those beyond the pool's room dropped, so a huge step
    // (or a count past 2^24, where adding 1 no longer changes a float) still ends.
    if (!std::isfinite(pendingEmissions_)) pendingEmissions_ = static_cast<float>(pool_.size());
    const float whole = std::floor(pendingEmissions_);
    pendingEmissions_ -= whole;
    const std::size_t room = pool_.size() - liveCount_;
    const std::size_t count =
        whole < static_cast<float>(room) ? static_cast<std::size_t>(whole) : room;
    if (count > 0) {
        // Where the object stands is read once for all of the frame's particles.
        Emitter from{Vec3(0, 0, 0), Quat(1, 0, 0, 0),
                     std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)))};
        if (worldSpace) {
            from.position = object().position();
            from.rotation = object().rotation();
        }
        for (std::size_t i = 0; i < count; ++i) spawn(from);
    }
    if (!looping && emittingFor_ >= duration) playing_ = false;
}

void ParticleEffect::spawn(const Emitter& from) {
    Random& random = engine().random();
    // Uniform over the cap of the unit sphere within `spread` degrees of +Z.
    float cosTilt = random.range(from.cosEdge, 1.0f);
    float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
    float turn = glm::radians(random.range(0.0f, 360.0f));
    Vec3 local{sinTilt * std::cos(turn), sinTilt * std::sin(turn), cosTilt};
    movedUpTo_[liveCount_] = stepCount_;
    Particle& particle = pool_[liveCount_++];
    particle.position = from.position;
    particle.velocity = (worldSpace ? rotate(from.rotation, local) : local) * speed;
    particle.size = size;
    particle.color = color;
    particle.age = 0;
}

}  // namespace regolith
