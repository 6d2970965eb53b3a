// The loading screen's caption: cycles "LOADING", "LOADING.", "LOADING..", "LOADING..." every
// 0.5 seconds of real time, starting 0.5 seconds after its first frame, for as long as it lives.
// When the background load it waits for fails, it shows the error panel with the reason and a
// button back to the intro (BackToIntro) instead. Listens to nothing; raises nothing.
#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace regolith {

class Registry;
class SceneLoad;
class SceneObject;
class UiLabel;

class Loading : public Component {
  public:
    void onStart() override;
    void onUpdate() override;

    // Bound to the error panel's button.
    void BackToIntro();

  private:
    friend void registerScenes(Registry&);

    Routine LoadingDots();
    void showCaption(std::string caption);
    void showFailure(const SceneLoad& load);

    Ref<UiLabel> textMesh;
    Ref<SceneObject> errorPanel;  // inactive until a load fails
    Ref<UiLabel> errorText;

    // The load that was current when this screen came up belongs to an earlier screen.
    std::shared_ptr<SceneLoad> earlierLoad_;
    bool failureShown_ = false;
};

}  // namespace regolith
