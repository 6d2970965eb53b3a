// A loading place of the quarry, one per digging layer: its children are red routes, and its first
// `isIndexEqual` of them are handed out in a turn that all carrying trucks share.
// Listens to nothing; raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class Registry;

class CarryParentPoint : public Component {
  public:
    // The next red route of the shared turn; the argument is not looked at.
    Ref<SceneObject> GetChildObjectForMoving(Ref<SceneObject> currentChild);

    int index = 0;         // the place handed out next
    int isIndexEqual = 8;  // how many red routes take turns
};

}  // namespace regolith
