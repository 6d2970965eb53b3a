/*
 * Keeps one list of the enabled modal panels of all scenes, and tells whether a given scene has a
 * panel in it.
 */
#include "platform/ui_modal.h"

#include <algorithm>

#include "platform/scene_object.h"

namespace regolith {

UiModal::~UiModal() {
    // Without this, a panel destroyed while still listed would leave a dangling pointer for
    // touchesCaptured().
    std::erase(open(), this);
}

std::vector<const UiModal*>& UiModal::open() {
    static std::vector<const UiModal*> modals;
    return modals;
}

void UiModal::onEnable() {
    if (std::find(open().begin(), open().end(), this) == open().end()) open().push_back(this);
}

void UiModal::onDisable() {
    std::erase(open(), this);
}

bool UiModal::touchesCaptured(const Scene& scene) {
    return std::any_of(open().begin(), open().end(), [&scene](const UiModal* modal) {
        // Scenes are compared by address, so a panel in another scene captures nothing here.
        return &modal->object().scene() == &scene;
    });
}

}  // namespace regolith
