// One red route through a loading place of the quarry: its children are the route's points in
// driving order, and it hands out the point after a given one, wrapping round.
// Listens to nothing; raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class RedChildPoint : public Component {
  public:
    Ref<SceneObject> GetChildObjectForMoving(Ref<SceneObject> currentChild) const;
};

}  // namespace regolith
