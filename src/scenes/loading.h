// The loading screen's caption: cycles "LOADING", "LOADING.", "LOADING..", "LOADING..." every
// 0.5 seconds of real time, starting 0.5 seconds after its first frame, for as long as it lives.
// Listens to nothing; raises nothing.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace regolith {

class Registry;
class UiLabel;

class Loading : public Component {
  public:
    void onStart() override;

  private:
    friend void registerScenes(Registry&);

    Routine LoadingDots();
    void showCaption(std::string caption);

    Ref<UiLabel> textMesh;
};

}  // namespace regolith
