// The digging truck's link to its dig approach route: hands out the route object, the one that
// carries DigFirstChildPoint. Listens to nothing; raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class LoadContext;
class Registry;
class Scene;

class WayPoints : public Component {
  public:
    // The argument is not looked at: the route is the same whatever point the truck is at.
    Ref<SceneObject> GetNextWayPoints(Ref<SceneObject> currentWayPoint) const;

  private:
    friend void registerDigging(Registry&);
    friend void checkDiggingScene(Scene&, LoadContext&);

    Ref<SceneObject> _child;
};

}  // namespace regolith
