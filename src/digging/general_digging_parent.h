// The quarry's digging places, one per ground layer, and the layer being dug (the player's
// progress's "ParentLayerIndex", stored on pause, resume and quit); moves on to the next layer once
// a place has handed out its rows. Listens to pause, resume and quit. Raises, per object,
// OnDiggingIndexStarted before its first frame and OnDiggingIndexChanged with the finished layer
// whenever the digging leaves one.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "progress/player_progress.h"

namespace regolith {

class Registry;

class GeneralDiggingParent : public Component {
  public:
    Event<int> OnDiggingIndexChanged;  // the layer just finished
    Event<int> OnDiggingIndexStarted;  // the layer index, before the first frame

    const std::vector<Ref<SceneObject>>& Child() const { return child; }
    int Index() const { return PlayerProgress::of(*this, progress_).layer; }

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
    // The layer ("index") is a field shown from here; bound on creation.
    PlayerProgress* progress_ = nullptr;
    // An operation may be called before the creation that binds it (a widget or a scenario step
    // reaching a component whose object is not active yet).
    PlayerProgress& progress() const { return PlayerProgress::of(*this, progress_); }
};

}  // namespace regolith
