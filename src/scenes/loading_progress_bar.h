// Draws the background load's progress: each frame the image on its own object is filled to
// LoaderScene::GetLoadingProgress(). Listens to nothing; raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace regolith {

class Registry;
class UiImage;

class LoadingProgressBar : public Component {
  public:
    void onCreate() override;
    void onUpdate() override;

  private:
    friend void registerScenes(Registry&);

    Ref<UiImage> image;
};

}  // namespace regolith
