/*
 * Tells the registry which sound components exist, which of their fields and operations go by
 * which name, and how to read and reset the sound board.
 */
#include "audio/audio_registration.h"

#include "audio/sound_cues.h"
#include "audio/sound_toggles.h"
#include "city/enabling_bricks.h"
#include "platform/registry.h"
#include "platform/scene_object.h"
#include "platform/sound_board.h"
#include "platform/ui_label.h"

namespace regolith {

void registerAudio(Registry& registry) {
    // Zero is allowed and turns the gap off: no time passed is less than 0 s, so each event
    // sounds.
    const FieldLimits spacing = FieldLimits::atLeast(0);
    registry.component<SoundCues>("SoundCues")
        .field("contract", &SoundCues::contract)
        .field("typewriterText", &SoundCues::typewriterText)
        .field("music", &SoundCues::music)
        .field("engineHum", &SoundCues::engineHum)
        .field("brickSpacing", &SoundCues::brickSpacing, spacing)
        .field("landingSpacing", &SoundCues::landingSpacing, spacing)
        .field("letterSpacing", &SoundCues::letterSpacing, spacing);
    registry.component<SoundToggles>("SoundToggles")
        .field("_effectsOn", &SoundToggles::_effectsOn)
        .field("_effectsOff", &SoundToggles::_effectsOff)
        .field("_musicOn", &SoundToggles::_musicOn)
        .field("_musicOff", &SoundToggles::_musicOff)
        .operation("ToggleEffects", &SoundToggles::ToggleEffects)
        .operation("ToggleMusic", &SoundToggles::ToggleMusic);
    // The board is used through static calls and belongs to no scene object, so its record is
    // offered as a static and its state gets its own reset hook.
    registry.staticReader("SoundBoard", [] { return SoundBoard::record(); });
    registry.onReset([] { SoundBoard::reset(); });
}

}  // namespace regolith
