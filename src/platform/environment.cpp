/*
 * Walks the scene's objects in order and returns the first SceneEnvironment found on an active
 * one, else null.
 */
#include "platform/environment.h"

#include "platform/scene.h"

namespace regolith {

SceneEnvironment* SceneEnvironment::find(const Scene& scene) {
    for (const auto& object : scene.objects())
        if (object->activeInHierarchy())
            if (auto* environment = object->getComponent<SceneEnvironment>()) return environment;
    return nullptr;
}

}  // namespace regolith
