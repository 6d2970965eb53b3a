/*
 * Filters contacts by tag, so that touching anything other than the truck neither raises the event
 * nor hides the brick.
 */
#include "digging/disbaled_dig_bricks.h"

#include "platform/scene_object.h"

namespace regolith {

void DisbaledDigBricks::onContactBegin(SceneObject& other) {
    if (!other.compareTag("DigTruck")) return;
    OnBrickDisabled.raise();
    DisableDigBricks();
}

void DisbaledDigBricks::DisableDigBricks() {
    object().setActive(false);
}

}  // namespace regolith
