/*
 * Passes play and stop on to the object's particle effect, if it has one.
 */
#include "city/city_open_particle.h"

namespace regolith {

void CityOpenParticle::PlayParticle() {
    if (ParticleEffect* effect = _spawnPartcile.get()) effect->Play();
}

void CityOpenParticle::StopParticle() {
    if (ParticleEffect* effect = _spawnPartcile.get()) effect->Stop();
}

}  // namespace regolith
