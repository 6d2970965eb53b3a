// A carrying truck's effects: its exhaust smoke runs from its first frame, and its nitro flames
// fire whenever the player's first touch begins, with the truck's touch boost.
// Listens to TruckDigParticles::OnPlayerTouched (from its first frame until deactivated); raises
// nothing.
#pragma once

#include "platform/component.h"
#include "platform/particle_effect.h"
#include "platform/ref.h"

namespace regolith {

class TruckCarryParticless : public Component {
  public:
    void PlayParticle();

    void onStart() override;
    void onDisable() override;

    Ref<ParticleEffect> nitroOne;
    Ref<ParticleEffect> nitroTwo;
    Ref<ParticleEffect> smokeParticleFirst;
    Ref<ParticleEffect> smokeParticleSecond;

  private:
    void TruckDigParticles_OnPlayerTouched();
};

}  // namespace regolith
