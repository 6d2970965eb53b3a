// ConstructionView: the HUD's way to see what the work is for. Its button glides the camera to
// the building under construction and, pressed again, back to the digging; a tap on the banner
// of a finished building glides to that building; with "Follow construction" on, the camera
// glides to each building as it opens. Listens to every building's
// EnablingBricks::OnEnablingFinished and to its bound operations; raises nothing.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class CameraController;
class EnablingBricks;
class Registry;

class ConstructionView : public Component {
  public:
    void ShowConstruction();  // the HUD button: to the site, or back to the digging
    void ShowOpened();        // the banner: the building that opened last

    bool AtSite() const { return atSite_; }

    void onStart() override;
    void onDisable() override;

    void EnablingBricks_OnEnablingFinished();

  private:
    friend void registerCamera(Registry&);

    void glideTo(const SceneObject& place);
    void showLooks();

    Ref<CameraController> _controller;
    Ref<SceneObject> _digging;    // the digging truck
    Ref<SceneObject> _toSite;     // the button's look while a press goes to the site
    Ref<SceneObject> _toDigging;  // and while it goes back to the digging
    bool atSite_ = false;
    const SceneObject* followed_ = nullptr;  // the building last glided to as it opened
    std::vector<Ref<EnablingBricks>> buildings_;
};

}  // namespace regolith
