// HazeByZoom: the dust haze keeps its depth in the view at every zoom. The scene's fog is set for
// the camera's first height; as the player zooms out the fog's start and end move out with the
// camera's height, so the city in view is as clear from high up as from the first view. Changes
// only the look (the scene's SceneEnvironment, on this object). Listens to nothing, raises
// nothing.
#pragma once

#include "platform/component.h"

namespace regolith {

class Registry;

class HazeByZoom : public Component {
  public:
    void onCreate() override;
    void onLateUpdate() override;

  private:
    friend void registerFeedback(Registry&);

    float referenceHeight = 90;  // the camera height the scene's fog is set for

    float fogStart_ = 0;
    float fogEnd_ = 0;
};

}  // namespace regolith
