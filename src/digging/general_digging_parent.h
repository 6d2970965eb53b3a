// The quarry's digging places, one per ground layer, and the layer index that says which one is
// dug; the index survives restarts as "ParentLayerIndex". Moves on to the next layer when the
// current place has handed out all its rows. Listens to pause, resume and quit (to store the
// index). Raises OnDiggingIndexStarted once before its first frame and OnDiggingIndexChanged
// whenever the digging leaves a layer (per object, with the layer index).
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class Registry;

class GeneralDiggingParent : public Component {
  public:
    static constexpr const char* kStoredLayerKey = "ParentLayerIndex";

    Event<int> OnDiggingIndexChanged;  // the layer just finished
    Event<int> OnDiggingIndexStarted;  // the layer index, before the first frame

    const std::vector<Ref<SceneObject>>& Child() const { return child; }
    int Index() const { return index; }

    // The digging place of the current layer, after moving on to the next layer when the current
    // one has handed out all its rows; never past the last place. The argument is not looked at.
    Ref<SceneObject> GetChildPoint(Ref<SceneObject> currentWayPoint);

    void onCreate() override;
    void onStart() override;
    void onPause(bool paused) override;
    void onQuit() override;

  private:
    friend void registerDigging(Registry&);

    void store();

    std::vector<Ref<SceneObject>> child;
    int index = 0;
};

}  // namespace regolith
