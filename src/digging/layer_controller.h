// Shows the ground layers as the digging moves on: hides those dug in earlier runs on creation,
// shows the current layer and the next before the first frame, and the one after the new current
// layer at each change (at most layers - 2 changes). Listens to GeneralDiggingParent's
// OnDiggingIndexStarted and OnDiggingIndexChanged; raises nothing.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class GeneralDiggingParent;
class LoadContext;
class Registry;
class Scene;

class LayerController : public Component {
  public:
    void onCreate() override;

    void GeneralDigging_OnDiggingIndexStarted(int obj);
    void GeneralDigging_OnDiggingIndexChanged(int finishedLayer);

  private:
    friend void registerDigging(Registry&);
    friend void checkDiggingScene(Scene&, LoadContext&);

    // Layer positions beyond the list (or empty entries) are skipped.
    void setLayerShown(int layer, bool shown) const;

    Ref<GeneralDiggingParent> generalDigging;
    std::vector<Ref<SceneObject>> _childObject;
    int index = 2;
    int digPointIndex = 0;
};

}  // namespace regolith
