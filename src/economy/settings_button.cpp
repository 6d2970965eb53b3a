#include "economy/settings_button.h"

#include "economy/hud_parts.h"

namespace regolith {

void SettingsButton::onStart() {
    setShown(_settings, false);
}

void SettingsButton::OnSettingsPressed() {
    setShown(_settings, true);
}

void SettingsButton::OnXbuttonPressed() {
    setShown(_settings, false);
}

}  // namespace regolith
