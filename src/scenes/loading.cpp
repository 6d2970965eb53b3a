#include "scenes/loading.h"

#include "platform/ui_label.h"

namespace regolith {

void Loading::onStart() {
    startRoutine(LoadingDots());
}

// One routine that loops, rather than one that starts a fresh copy of itself and waits for it:
// the captions and their timing are the same, and a long loading screen does not pile up a chain
// of waiting routines.
Routine Loading::LoadingDots() {
    for (;;) {
        co_await WaitForSeconds{0.5};
        showCaption("LOADING");
        co_await WaitForSeconds{0.5};
        showCaption("LOADING.");
        co_await WaitForSeconds{0.5};
        showCaption("LOADING..");
        co_await WaitForSeconds{0.5};
        showCaption("LOADING...");
    }
}

void Loading::showCaption(std::string caption) {
    if (textMesh) textMesh->setText(std::move(caption));
}

}  // namespace regolith
