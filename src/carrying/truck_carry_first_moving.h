// The carrying trucks' approach route from their start into the quarry: its children are the
// points in driving order. Hands out the point after a given one; at the last it starts over or
// stays, and a route that does not move forward keeps handing out the given point.
// Listens to nothing; raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class TruckCarryFirstMoving : public Component {
  public:
    Ref<SceneObject> GetNextWayPointOfChild(Ref<SceneObject> currentWayPoint) const;

    bool _isMovingForward = true;
    bool _canLoop = true;
};

}  // namespace regolith
