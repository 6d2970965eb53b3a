// One dig row: its children are the row's dig points in driving order. Hands out the point after
// a given one, wrapping round to the first. Listens to nothing; raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class DiggingPlaceChildPoint : public Component {
  public:
    // No current point: the first point. Otherwise the point whose sibling position follows the
    // current one's, or the first point after the last. Empty when the row has no points.
    Ref<SceneObject> GetChildComponent(Ref<SceneObject> currentPoint) const;
};

}  // namespace regolith
