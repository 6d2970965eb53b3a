// DirectionalLight: the scene's sun, shining along its object's forward (+Z). The renderer takes
// the first active one of the scene. Listens to nothing; raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace regolith {

class Scene;

class DirectionalLight : public Component {
  public:
    Color color{1, 1, 1, 1};
    float intensity = 1;

    // The way the light travels, from the sun toward the ground.
    Vec3 direction() const;

    // The first active directional light in scene order; null when there is none.
    static DirectionalLight* find(const Scene& scene);
};

}  // namespace regolith
