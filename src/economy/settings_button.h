// SettingsButton: the gear opens the settings panel, its X closes it, and the back button (Escape
// on the desktop) does either; the panel is hidden before the first frame. Listens to its two
// widgets' clicks (bound in the scene) and the frame's back button. Raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class Registry;

class SettingsButton : public Component {
  public:
    void OnSettingsPressed();
    void OnXbuttonPressed();

    void onStart() override;
    void onUpdate() override;

  private:
    friend void registerEconomy(Registry&);

    Ref<SceneObject> _settings;
};

}  // namespace regolith
