#include "scenes/loading_progress_bar.h"

#include "platform/scene_object.h"
#include "platform/ui_image.h"
#include "scenes/loader_scene.h"

namespace regolith {

void LoadingProgressBar::onCreate() {
    image = object().getComponent<UiImage>();
}

void LoadingProgressBar::onUpdate() {
    // A scene check refuses a bar without an image; this guards one added at run time.
    if (image) image->setFillAmount(LoaderScene::GetLoadingProgress());
}

}  // namespace regolith
