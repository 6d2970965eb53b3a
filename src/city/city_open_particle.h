// The opening effect of a finished city object: played when the building completes during play,
// stopped when the city is put back at load.
// Listens to PlayParticle()/StopParticle() (bindable); raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/particle_effect.h"
#include "platform/ref.h"

namespace regolith {

class Registry;
class Scene;
class LoadContext;

class CityOpenParticle : public Component {
  public:
    // An effect the object has lost is skipped.
    void PlayParticle();
    void StopParticle();

    const Ref<ParticleEffect>& SpawnParticle() const { return _spawnPartcile; }

  private:
    friend void registerCity(Registry&);

    Ref<ParticleEffect> _spawnPartcile;
};

}  // namespace regolith
