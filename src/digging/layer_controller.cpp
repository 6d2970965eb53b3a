/*
 * Sets which ground layers are visible from the stored layer number, then lets two
 * GeneralDiggingParent events reveal more. Creation hides what lies before the resumed layer; the
 * start handler runs once, and the change handler stays subscribed until index has reached the end
 * of the list. Both go through setLayerShown, which tolerates positions outside the list.
 */
#include "digging/layer_controller.h"

#include <algorithm>

#include "digging/general_digging_parent.h"
#include "platform/engine.h"
#include "progress/player_progress.h"

namespace regolith {

void LayerController::onCreate() {
    GeneralDiggingParent* digging = generalDigging.get();
    // The layer the digging resumes at, clamped as GeneralDiggingParent clamps it: a damaged or
    // outdated store must not make this loop run up to a huge stored number.
    const std::size_t places = digging ? digging->Child().size() : _childObject.size();
    // The cast comes before the subtraction, so an empty list gives -1, which is raised to 0:
    // std::clamp needs an upper bound that is not below the lower one.
    const int last = std::max(static_cast<int>(places) - 1, 0);
    digPointIndex = std::clamp(PlayerProgress::of(*this).layer, 0, last);
    if (digging)
        digging->OnDiggingIndexChanged.subscribe(
            this, &LayerController::GeneralDigging_OnDiggingIndexChanged);
    for (int layer = 0; layer < digPointIndex; ++layer) setLayerShown(layer, false);
    if (digging)
        digging->OnDiggingIndexStarted.subscribe(
            this, &LayerController::GeneralDigging_OnDiggingIndexStarted);
}

void LayerController::GeneralDigging_OnDiggingIndexStarted(int obj) {
    setLayerShown(obj, true);
    setLayerShown(obj + 1, true);
    if (GeneralDiggingParent* digging = generalDigging.get())
        digging->OnDiggingIndexStarted.unsubscribe(
            this, &LayerController::GeneralDigging_OnDiggingIndexStarted);
}

void LayerController::GeneralDigging_OnDiggingIndexChanged(int finishedLayer) {
    setLayerShown(finishedLayer + 2, true);
    // With five layers index goes from 2 to 4 over two changes, and the third change unsubscribes.
    if (index < static_cast<int>(_childObject.size()) - 1) {
        ++index;
    } else if (GeneralDiggingParent* digging = generalDigging.get()) {
        digging->OnDiggingIndexChanged.unsubscribe(
            this, &LayerController::GeneralDigging_OnDiggingIndexChanged);
    }
}

void LayerController::setLayerShown(int layer, bool shown) const {
    if (layer < 0 || layer >= static_cast<int>(_childObject.size())) return;
    if (SceneObject* ground = _childObject[static_cast<std::size_t>(layer)].get())
        ground->setActive(shown);
}

}  // namespace regolith
