/*
 * Switches the truck's particle effects from three sources: start, screen touches and contact
 * ends. Every call goes through play or stop, which test for a missing effect.
 */
#include "digging/truck_dig_particles.h"

#include "platform/engine.h"
#include "platform/ui_modal.h"

namespace regolith {

void TruckDigParticles::onStart() {
    play(smokeFirst);
    play(smokeSecond);
    // The row effects stay quiet until the truck leaves a start side; smoke is not among them and
    // keeps running.
    StopParticle();
}

void TruckDigParticles::onUpdate() {
    const auto& touches = engine().touches();
    // This test must come first, as front() needs a non-empty list.
    if (touches.empty()) return;
    if (UiModal::touchesCaptured(object().scene())) return;  // the settings panel is open
    // Only the first finger counts: a second one landing while the first is held does not.
    if (touches.front().phase != TouchPhase::Began) return;
    // The event is raised even when both nitro effects are missing.
    OnPlayerTouched.raise();
    play(_nitroParticleFirst);
    play(_nitroParticleSecond);
}

void TruckDigParticles::onContactEnd(SceneObject& other) {
    if (other.compareTag(kStartSideTag)) PlayParticle();
    if (other.compareTag(kEndSideTag)) StopParticle();
}

void TruckDigParticles::PlayParticle() {
    play(_coinParticle);
    play(_diggingParticle);
    play(_stayOnGroundParticle);
}

void TruckDigParticles::StopParticle() {
    stop(_coinParticle);
    stop(_stayOnGroundParticle);
    stop(_diggingParticle);
}

void TruckDigParticles::play(const Ref<ParticleEffect>& effect) {
    if (ParticleEffect* target = effect.get()) target->Play();
}

void TruckDigParticles::stop(const Ref<ParticleEffect>& effect) {
    if (ParticleEffect* target = effect.get()) target->Stop();
}

}  // namespace regolith
