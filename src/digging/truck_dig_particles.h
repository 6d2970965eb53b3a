// The digging truck's effects and the touch boost: exhaust smoke from the start, coin, digging and
// ground effects from leaving a row's start side until leaving its end side, nitro on a touch.
// Listens to the frame's touches and contact ends. Raises TruckDigParticles::OnPlayerTouched
// (static) in each frame in which the first touch on the screen begins.
#pragma once

#include "platform/component.h"
#include "platform/event.h"
#include "platform/particle_effect.h"
#include "platform/ref.h"

namespace regolith {

class Registry;

class TruckDigParticles : public Component {
  public:
    static constexpr const char* kStartSideTag = "StartSideDigBrick";
    static constexpr const char* kEndSideTag = "EndSideDigBrick";

    static inline Event<> OnPlayerTouched;

    void PlayParticle();
    void StopParticle();

    void onStart() override;
    void onUpdate() override;
    void onContactEnd(SceneObject& other) override;

  private:
    friend void registerDigging(Registry&);

    // An effect the scene leaves out is skipped: the truck digs the same without it.
    static void play(const Ref<ParticleEffect>& effect);
    static void stop(const Ref<ParticleEffect>& effect);

    Ref<ParticleEffect> _diggingParticle;
    Ref<ParticleEffect> _stayOnGroundParticle;
    Ref<ParticleEffect> _nitroParticleFirst;
    Ref<ParticleEffect> _nitroParticleSecond;
    Ref<ParticleEffect> smokeFirst;
    Ref<ParticleEffect> smokeSecond;
    Ref<ParticleEffect> _coinParticle;
};

}  // namespace regolith
