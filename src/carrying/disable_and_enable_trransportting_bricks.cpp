#include "carrying/disable_and_enable_trransportting_bricks.h"

namespace regolith {

// n - 1 of the bed parent's n children, counted at every call; never more than the list holds
// (the scene is checked at load, this keeps a bed changed later in range).
int DisableAndEnableTrransporttingBricks::usedEntries() const {
    const SceneObject* bed = transportBricksParent.get();
    const int wanted = bed ? static_cast<int>(bed->childCount()) - 1 : 0;
    const int listed = static_cast<int>(_transformBricksChilds.size());
    return wanted < listed ? wanted : listed;
}

void DisableAndEnableTrransporttingBricks::setShown(bool shown) {
    const int used = usedEntries();
    for (int i = 0; i < used; ++i)
        if (SceneObject* brick = _transformBricksChilds[static_cast<std::size_t>(i)].get())
            brick->setActive(shown);
}

void DisableAndEnableTrransporttingBricks::GetBricks() {
    setShown(true);
}

void DisableAndEnableTrransporttingBricks::DisableeAllBricks() {
    setShown(false);
}

void DisableAndEnableTrransporttingBricks::DisableTransPortingBricksBricksOneByOne() {
    const int used = usedEntries();
    if (index >= 0 && index < used)
        if (SceneObject* brick = _transformBricksChilds[static_cast<std::size_t>(index)].get())
            brick->setActive(false);
    ++index;
    if (index >= used) index = 0;
}

void DisableAndEnableTrransporttingBricks::onContactBegin(SceneObject& other) {
    if (other.compareTag(kLoadingTag)) GetBricks();
}

}  // namespace regolith
