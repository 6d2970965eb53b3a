// One digging place: its children are the dig rows of one ground layer. Hands out the next row;
// on the last two layers it wraps from the eighth row back to the first, so that the digging
// never runs out there. Listens to nothing; raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class GeneralDiggingParent;
class LoadContext;
class Registry;
class Scene;

class DiggingPlaceParentWayPoints : public Component {
  public:
    // Rows handed out on the last two layers before the place starts over.
    static constexpr int kWrapRow = 7;

    int Index() const { return index; }

    // The row at the row position, then moves the position on. The argument is not looked at.
    // Empty when the place has no rows.
    Ref<SceneObject> GetChildObject(Ref<SceneObject> currentChild);

  private:
    friend void registerDigging(Registry&);
    friend void checkDiggingScene(Scene&, LoadContext&);

    Ref<GeneralDiggingParent> generalDiggingParent;
    int index = 0;
};

}  // namespace regolith
