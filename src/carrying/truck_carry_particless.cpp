#include "carrying/truck_carry_particless.h"

#include "digging/truck_dig_particles.h"

namespace regolith {
namespace {

// An effect the scene leaves out is skipped: the truck drives the same without it.
void play(const Ref<ParticleEffect>& effect) {
    if (ParticleEffect* found = effect.get()) found->Play();
}

}  // namespace

void TruckCarryParticless::onStart() {
    play(smokeParticleFirst);
    play(smokeParticleSecond);
    TruckDigParticles::OnPlayerTouched.subscribe(
        this, &TruckCarryParticless::TruckDigParticles_OnPlayerTouched);
}

void TruckCarryParticless::onDisable() {
    TruckDigParticles::OnPlayerTouched.unsubscribe(
        this, &TruckCarryParticless::TruckDigParticles_OnPlayerTouched);
}

void TruckCarryParticless::PlayParticle() {
    play(nitroOne);
    play(nitroTwo);
}

void TruckCarryParticless::TruckDigParticles_OnPlayerTouched() {
    PlayParticle();
}

}  // namespace regolith
