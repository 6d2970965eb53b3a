/*
 * Hands control to LoaderScene once, on the first update.
 */
#include "scenes/loader_call_back.h"

#include "scenes/loader_scene.h"

namespace regolith {

void LoaderCallBack::onUpdate() {
    if (!isFirstUpdate) return;
    // Cleared before the call, so a throw there cannot lead to a second call.
    isFirstUpdate = false;
    LoaderScene::LoaderCallBack();
}

}  // namespace regolith
