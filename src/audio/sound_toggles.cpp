/*
 * Each tap reads the stored setting, writes back its opposite and ends in show(), which rereads
 * both settings. No on/off state is kept here, so onEnable() can draw the switches with the same
 * call.
 */
#include "audio/sound_toggles.h"

#include "platform/engine.h"
#include "platform/sound_board.h"

namespace regolith {

namespace {

// Either reference may be unset; the other object of the pair is still switched.
void showPair(const Ref<SceneObject>& on, const Ref<SceneObject>& off, bool isOn) {
    if (SceneObject* shown = on.get()) shown->setActive(isOn);
    if (SceneObject* shown = off.get()) shown->setActive(!isOn);
}

}  // namespace

void SoundToggles::onEnable() {
    show();
}

void SoundToggles::ToggleEffects() {
    StoredSettings& settings = engine().settings();
    SoundBoard::setEffectsOn(settings, !SoundBoard::effectsOn(settings));
    show();
}

void SoundToggles::ToggleMusic() {
    StoredSettings& settings = engine().settings();
    SoundBoard::setMusicOn(settings, !SoundBoard::musicOn(settings));
    show();
}

void SoundToggles::show() {
    const StoredSettings& settings = engine().settings();
    showPair(_effectsOn, _effectsOff, SoundBoard::effectsOn(settings));
    showPair(_musicOn, _musicOff, SoundBoard::musicOn(settings));
}

}  // namespace regolith
