// The dig approach route from the digging truck's start into the quarry: hands out its points in
// driving order, wrapping round after the last. Listens to nothing; raises nothing.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class Registry;

class DigFirstChildPoint : public Component {
  public:
    const std::vector<Ref<SceneObject>>& Child() const { return _child; }
    int Index() const { return index; }

    // No current point: the first point. Otherwise the point after the one handed out last (the
    // position is kept here; the argument is only tested for being absent). Empty when the route
    // has no points.
    Ref<SceneObject> GetChildComponent(Ref<SceneObject> currentPoint);

  private:
    friend void registerDigging(Registry&);

    std::vector<Ref<SceneObject>> _child;
    int index = 0;
};

}  // namespace regolith
