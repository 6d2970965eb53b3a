// A flying brick of a truck's brick pool. Sent (activated), it claims the next place of the
// building its pool is aimed at, flies straight to it, and within 0.2 of it shows the building
// brick of that place every frame of a 0.3 s stay with its smoke playing; then it hides, which
// returns it to the pool. Listens to its pool's OnCurrenPoolingChaged (back to the pool at once,
// aimed at the new building); raises PollingBrick::OnBrickLanded (static) on the frame it arrives,
// once per flight, for the sound of bricks landing on the building.
#pragma once

#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/particle_effect.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "vehicles/moving_body.h"

namespace regolith {

class EnablingBricks;
class ObjectPooler;

class PollingBrick : public Component {
  public:
    static constexpr float kStayDistance = 0.2f;
    static inline Event<> OnBrickLanded;

    void Subscribe(ObjectPooler& objectPooler);
    void PlayParticle();
    void StopParticle();

    void onEnable() override;
    void onUpdate() override;

    Ref<ParticleEffect> smoke;
    Ref<SceneObject> currentBuild;
    Ref<EnablingBricks> enablingBricks;
    Vec3 childOfCurrentBuild{0, 0, 0};
    Vec3 direction{0, 0, 0};
    int index = 0;  // the claimed place
    float speed = 10;
    float timer = 0.3f;
    float timerMax = 0.3f;

  private:
    void DisableBrick();
    void ObjectPooler_OnCurrenPoolingChaged(Ref<SceneObject> obj);

    bool landed_ = false;  // this flight has reached its place
    MovingBody::ParentCache parent_;
};

}  // namespace regolith
