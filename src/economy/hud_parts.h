// What the score panel and the upgrade buttons share: showing a button's looks and reading the
// panel's money. A part whose object has been destroyed (or was never set in the scene) is
// skipped, so that a broken HUD never stops the money from counting. Private to economy/.
#pragma once

#include <limits>

#include "economy/ui_script.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

inline void setShown(const Ref<SceneObject>& part, bool shown) {
    if (SceneObject* target = part.get()) target->setActive(shown);
}

// The income and speed buttons: the touchable part and the not-pressed look while the purchase is
// affordable, the disabled look otherwise.
inline void showUpgradeLooks(const Ref<SceneObject>& controller, const Ref<SceneObject>& notPressed,
                             const Ref<SceneObject>& disabled, bool affordable) {
    setShown(controller, affordable);
    setShown(notPressed, affordable);
    setShown(disabled, !affordable);
}

// Without its score panel a button cannot know the money, and shows itself unaffordable.
inline double panelMoney(const Ref<UIScript>& panel) {
    const UIScript* target = panel.get();
    return target ? target->Score() : -std::numeric_limits<double>::infinity();
}

}  // namespace regolith
