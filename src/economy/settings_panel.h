// SettingsPanel, the content of the settings panel: the battery saver (30 frames a second,
// stored as "batterySaver" and read by the window each frame), the player's options ("Follow
// construction", "Reduce motion", "Text size" normal or large; platform/player_options.h), the
// game's version, where progress is kept (the home folder as ~; a tap shows the full path),
// "Reset progress" behind "Are you sure?", which deletes the stored progress and starts again in
// the intro as a first start, and Quit (the desktop's way out, hidden where the game cannot end
// itself; the game stores its progress as it quits). Listens to its widgets (bound in the scene).
// Raises nothing.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/ui_label.h"

namespace regolith {

class Registry;

class SettingsPanel : public Component {
  public:
    static constexpr std::string_view kVersion = REGOLITH_VERSION;  // the build's project version
    static constexpr std::string_view kBatterySaverKey = "batterySaver";

    void ToggleBatterySaver();
    void ToggleFollowConstruction();
    void ToggleReduceMotion();
    void ChooseNormalText();
    void ChooseLargeText();
    void ToggleStoragePath();
    void ResetProgressPressed();
    void CancelReset();
    void ConfirmReset();
    void QuitPressed();

    void onCreate() override;
    void onDisable() override;

  private:
    friend void registerEconomy(Registry&);

    void showBatterySaver();
    void showOptions();
    void showStorage();
    void eraseProgress();

    Ref<SceneObject> _batterySaverOn;
    Ref<SceneObject> _batterySaverOff;
    Ref<SceneObject> _confirmReset;
    Ref<SceneObject> _quit;  // shown only where the game can end itself
    Ref<UiLabel> _version;
    Ref<UiLabel> _storage;
    Ref<SceneObject> _followOn;
    Ref<SceneObject> _followOff;
    Ref<SceneObject> _reduceMotionOn;
    Ref<SceneObject> _reduceMotionOff;
    Ref<SceneObject> _normalTextChosen;
    Ref<SceneObject> _largeTextChosen;
    bool batterySaver = false;
    bool fullStoragePath = false;
    bool resetPending_ = false;  // erased again as the game scene goes
};

}  // namespace regolith
