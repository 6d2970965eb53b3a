/*
 * Reads a light's direction from its object on each call, storing none, and finds the scene's
 * light by a linear walk.
 */
#include "platform/light.h"

#include "platform/scene.h"

namespace regolith {

Vec3 DirectionalLight::direction() const {
    return object().forward();
}

DirectionalLight* DirectionalLight::find(const Scene& scene) {
    for (const auto& object : scene.objects())
        if (object->activeInHierarchy())
            if (auto* light = object->getComponent<DirectionalLight>()) return light;
    return nullptr;
}

}  // namespace regolith
