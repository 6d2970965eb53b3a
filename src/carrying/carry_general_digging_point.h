// The loading places of the quarry, one per digging layer in layer order: hands out the place of
// the layer the digging truck works now, read anew at every call so that a truck coming back after
// the digging has gone deeper loads at the new layer. Listens to nothing; raises nothing.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class GeneralDiggingParent;

class CarryGeneralDiggingPoint : public Component {
  public:
    // The argument is not looked at.
    Ref<SceneObject> GetChildPoint(Ref<SceneObject> currentWayPoint);

    Ref<GeneralDiggingParent> _generalDigging;
    std::vector<Ref<SceneObject>> child;
    int index = 0;  // the layer last used
};

}  // namespace regolith
