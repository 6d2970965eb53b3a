#include "feedback/haze_by_zoom.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/environment.h"
#include "platform/scene_object.h"

namespace regolith {

void HazeByZoom::onCreate() {
    if (const SceneEnvironment* haze = object().getComponent<SceneEnvironment>()) {
        fogStart_ = haze->fogStart;
        fogEnd_ = haze->fogEnd;
    }
}

// Never nearer than the scene sets it: a camera zoomed in keeps the first view's haze.
void HazeByZoom::onLateUpdate() {
    SceneEnvironment* haze = object().getComponent<SceneEnvironment>();
    const Camera* camera = Camera::main(object().scene());
    if (!haze || !camera || referenceHeight <= 0) return;
    const float factor = std::max(camera->object().position().y / referenceHeight, 1.0f);
    haze->fogStart = fogStart_ * factor;
    haze->fogEnd = fogEnd_ * factor;
}

}  // namespace regolith
