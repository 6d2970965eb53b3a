#include "economy/settings_button.h"

#include "economy/hud_parts.h"
#include "platform/engine.h"
#include "platform/ui_modal.h"

namespace regolith {

void SettingsButton::onStart() {
    setShown(_settings, false);
}

// The back button closes the open panel; it opens the panel only while nothing else (a notice)
// holds the screen, which takes that press for itself.
void SettingsButton::onUpdate() {
    if (!engine().backPressed()) return;
    const SceneObject* panel = _settings.get();
    if (panel && panel->activeSelf())
        setShown(_settings, false);
    else if (!UiModal::touchesCaptured(engine().scene()))
        setShown(_settings, true);
}

void SettingsButton::OnSettingsPressed() {
    setShown(_settings, true);
}

void SettingsButton::OnXbuttonPressed() {
    setShown(_settings, false);
}

}  // namespace regolith
