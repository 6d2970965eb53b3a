/*
 * Steps an object along x by frame time until a limit, then signals through a static event
 * instead.
 */
#include "scenes/following_object.h"

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace regolith {

Event<> FollowingObject::OnCitylimited;

namespace {
constexpr float kLimitX = 0.55f;
constexpr float kSpeed = 0.25f;
}  // namespace

void FollowingObject::onUpdate() {
    Vec3 position = object().position();
    // The limit is tested before the step, so x may overshoot: from 0.549, a 0.1 s frame ends at
    // 0.574.
    if (position.x < kLimitX) {
        movingPosition =
            Vec3(position.x + engine().time().deltaTime * kSpeed, position.y, position.z);
        object().setPosition(movingPosition);
    } else {
        OnCitylimited.raise();
    }
}

}  // namespace regolith
