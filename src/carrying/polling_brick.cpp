/*
 * Carries one flight from activation to hiding. onEnable fixes the place to fly to, onUpdate moves
 * the brick there in a straight line and runs the timer down while it is near, and DisableBrick
 * refills the timer and hides the object. A change of the pool's aim also goes through
 * DisableBrick, so an interrupted stay leaves a full timer for the next flight.
 */
#include "carrying/polling_brick.h"

#include <glm/geometric.hpp>

#include "carrying/object_pooler.h"
#include "city/enabling_bricks.h"
#include "city/get_child_bricks_position.h"
#include "platform/engine.h"

namespace regolith {
namespace {

// At or below this length the direction becomes zero, which avoids dividing by a zero length.
constexpr float kMinimumDirectionLength = 0.00001f;

}  // namespace

void PollingBrick::Subscribe(ObjectPooler& objectPooler) {
    objectPooler.OnCurrenPoolingChaged.subscribe(this,
                                                 &PollingBrick::ObjectPooler_OnCurrenPoolingChaged);
}

void PollingBrick::PlayParticle() {
    if (ParticleEffect* effect = smoke.get()) effect->Play();
}

void PollingBrick::StopParticle() {
    if (ParticleEffect* effect = smoke.get()) effect->Stop();
}

void PollingBrick::onEnable() {
    landed_ = false;
    StopParticle();
    SceneObject* building = currentBuild.get();
    if (!building) return;
    auto* positions = building->getComponent<GetChildBricksPosition>();
    if (!positions) return;
    // May raise the building's completion, whose subscribers run before this brick takes aim.
    index = positions->PositionIndex();
    childOfCurrentBuild = positions->PositioChild();
    enablingBricks = building->getComponent<EnablingBricks>();
}

void PollingBrick::onUpdate() {
    MovingBody brick(object(), parent_);
    const float deltaTime = engine().time().deltaTime;
    const Vec3 at = brick.position();
    const Vec3 offset = childOfCurrentBuild - at;
    const float length = glm::length(offset);
    direction = length > kMinimumDirectionLength ? offset / length : Vec3{0, 0, 0};
    // The step is not cut short at the target: at speed 10 and a 0.016 s frame it is 0.16, so a
    // brick 0.1 away ends 0.06 beyond, still within kStayDistance.
    const Vec3 moved = at + direction * speed * deltaTime;
    brick.setPosition(moved);
    if (distance(moved, childOfCurrentBuild) >= kStayDistance) return;
    if (EnablingBricks* building = enablingBricks.get()) building->EnableChildObject(index);
    if (!landed_) {
        landed_ = true;
        OnBrickLanded.raise();
    }
    PlayParticle();
    // The arrival frame counts too: with 0.016 s frames, 0.3 s runs out on the 19th.
    timer -= deltaTime;
    if (timer < 0) DisableBrick();
}

void PollingBrick::DisableBrick() {
    timer = timerMax;
    object().setActive(false);
}

void PollingBrick::ObjectPooler_OnCurrenPoolingChaged(Ref<SceneObject> obj) {
    DisableBrick();
    currentBuild = obj;
}

}  // namespace regolith
