// A black route, a white route or an unloading spot: its children are the route's points in
// driving order (a spot's are its heading points), and it hands out the point after a given one,
// wrapping round. The two flags only colour the marker in the editor.
// Listens to nothing; raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class CarryChildPoint : public Component {
  public:
    Ref<SceneObject> GetChildObjectForMoving(Ref<SceneObject> currentChild) const;

    bool blacBody = false;
    bool whiteBody = false;
};

}  // namespace regolith
