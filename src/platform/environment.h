// SceneEnvironment: the sky, fog and ambient light of a scene; at most one per scene (checked at
// load). The renderer looks it up each frame and uses the defaults below when there is none.
// Listens to nothing; raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace regolith {

class Scene;

class SceneEnvironment : public Component {
  public:
    Color skyColor{0.86f, 0.62f, 0.48f, 1};      // the sky overhead
    Color horizonColor{0.93f, 0.72f, 0.56f, 1};  // the sky at the horizon
    Color fogColor{0.86f, 0.64f, 0.50f, 1};
    float fogStart = 40;  // distance from the camera plane where the fog begins
    float fogEnd = 160;   // and where it hides everything
    Color ambientColor{0.42f, 0.32f, 0.28f, 1};

    // The scene's active environment; null when there is none (draw with a default-made one).
    static SceneEnvironment* find(const Scene& scene);
};

}  // namespace regolith
