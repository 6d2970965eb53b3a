#include "platform/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace regolith {

void ParticleEffect::Play() {
    if (playing_ || !object().activeInHierarchy()) return;
    playing_ = true;
    emittingFor_ = 0;
    pendingEmissions_ = 0;
}

void ParticleEffect::Stop() {
    playing_ = false;
}

ParticleEffect::~ParticleEffect() {
    if (batch_) batch_->remove(range_);
}

std::span<const DrawnParticle> ParticleEffect::particles() const {
    if (!batch_) return {};
    return batch_->drawn(range_);
}

std::span<const Vec3> ParticleEffect::velocities() const {
    if (!batch_) return {};
    return batch_->velocities(range_);
}

std::span<const float> ParticleEffect::ages() const {
    if (!batch_) return {};
    return batch_->ages(range_);
}

void ParticleEffect::onCreate() {
    simulatesInWorld_ = worldSpace;
    if (maxParticles <= 0) return;
    ParticleBatch& batch = engine().particleBatch();
    range_ = batch.add(*this, static_cast<std::uint32_t>(maxParticles), simulatesInWorld_);
    batch_ = &batch;
}

void ParticleEffect::onEnable() {
    if (playOnAwake) Play();
}

void ParticleEffect::onDisable() {
    playing_ = false;
    if (batch_) batch_->clear(range_);
}

// The batch has aged the particles already this frame (and logged the movement of those in the
// world); the movement of those in the object's space is logged here, where the object is turned
// now, as the particles' own step always was.
void ParticleEffect::onUpdate() {
    if (!playing_ && liveCount() == 0) return;  // a stopped, empty effect costs one test
    const float deltaTime = engine().time().deltaTime;
    if (batch_ && !simulatesInWorld_) {
        if (batch_->agedThisFrame(range_)) {
            // Gravity pulls along world -Y: in local space that is the object's view of world down.
            const Vec3 down = rotate(glm::inverse(object().rotation()), {0, -1, 0});
            batch_->logStep(range_, {deltaTime, down * (gravity * deltaTime)});
        } else {
            batch_->restartLog(range_);
        }
    }
    if (playing_) emit(deltaTime);
}

void ParticleEffect::emit(float deltaTime) {
    float emitting = deltaTime;
    if (!looping) emitting = std::min(deltaTime, std::max(duration - emittingFor_, 0.0f));
    emittingFor_ += deltaTime;
    pendingEmissions_ += std::clamp(rate, 0.0f, kMaxRate) * emitting;
    // Most frames of an effect emit nothing: below one pending emission there is nothing to take.
    if (pendingEmissions_ < 1) {
        if (!looping && emittingFor_ >= duration) playing_ = false;
        return;
    }
    // Whole emissions are taken at once and those beyond the pool's room dropped, so a huge step
    // (or a count past 2^24, where adding 1 no longer changes a float) still ends.
    if (!std::isfinite(pendingEmissions_)) pendingEmissions_ = static_cast<float>(poolSize());
    const float whole = std::floor(pendingEmissions_);
    pendingEmissions_ -= whole;
    const std::size_t room = poolSize() - liveCount();
    const std::size_t count =
        whole < static_cast<float>(room) ? static_cast<std::size_t>(whole) : room;
    if (count > 0) {
        // Where the object stands is read once for all of the frame's particles.
        Emitter from{Vec3(0, 0, 0), Quat(1, 0, 0, 0),
                     std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)))};
        if (simulatesInWorld_) {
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
    batch_->spawn(range_, from.position,
                  (simulatesInWorld_ ? rotate(from.rotation, local) : local) * speed, size, color,
                  additive);
}

}  // namespace regolith
