// What the score panel and the upgrade buttons share: writing a number after a fixed prefix,
// showing a button's looks, and reading the panel's money. A part whose object has been destroyed
// (or was never set in the scene) is skipped, so that a broken HUD never stops the money from
// counting. Private to economy/.
#pragma once

#include <limits>
#include <string>
#include <string_view>

#include "economy/ui_script.h"
#include "platform/number_text.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/ui_label.h"

namespace regolith {

// Prefix followed by the number (" 500", " Lvl 2"); the label is only touched when it changes.
inline void writeNumber(const Ref<UiLabel>& label, std::string_view prefix, float value) {
    UiLabel* target = label.get();
    if (!target) return;
    std::string text(prefix);
    text += numberText(value);
    if (target->text() != text) target->setText(std::move(text));
}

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

inline void writePriceLabels(const Ref<UiLabel>& disabled, const Ref<UiLabel>& pressed,
                             const Ref<UiLabel>& notPressed, float price) {
    writeNumber(disabled, " ", price);
    writeNumber(pressed, " ", price);
    writeNumber(notPressed, " ", price);
}

// Without its score panel a button cannot know the money, and shows itself unaffordable.
inline float panelMoney(const Ref<UIScript>& panel) {
    const UIScript* target = panel.get();
    return target ? target->Score() : -std::numeric_limits<float>::infinity();
}

}  // namespace regolith
