// Reads the scene graph and the UI model into a RenderFrame: every active camera, mesh renderer,
// particle, world label, the light and the environment, then the UI elements in draw order.
// Reads only; keeps its lists from frame to frame so that steady frames do not allocate.
#pragma once

#include <vector>

#include "render/render_frame.h"

namespace regolith {
class Camera;
class Scene;
class UiSystem;
struct UiElement;
}  // namespace regolith

namespace regolith::render {

class SceneFrameBuilder {
  public:
    void build(const Scene& scene, const UiSystem& ui, glm::ivec2 screenSize, RenderFrame& frame);

  private:
    void addElement(const UiElement& element, RenderFrame& frame) const;
    std::vector<Camera*> cameras_;
};

}  // namespace regolith::render
