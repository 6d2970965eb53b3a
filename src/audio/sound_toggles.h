// SoundToggles: the settings panel's two switches, sound effects and music. Each tap flips its
// stored toggle through the sound board (saved at once; loops stop or start with it) and shows
// the switch's on or off look. Listens to its widgets (bound in the scene). Raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class Registry;

class SoundToggles : public Component {
  public:
    void ToggleEffects();
    void ToggleMusic();

    void onEnable() override;

  private:
    friend void registerAudio(Registry&);

    void show();

    Ref<SceneObject> _effectsOn;
    Ref<SceneObject> _effectsOff;
    Ref<SceneObject> _musicOn;
    Ref<SceneObject> _musicOff;
};

}  // namespace regolith
