/*
 * Turns a fresh touch into a single Hurry call on the typewriter, unless a modal has captured the
 * touches or the finger lands on a control.
 */
#include "scenes/story_tap.h"

#include "platform/engine.h"
#include "platform/ui_modal.h"
#include "platform/ui_system.h"
#include "scenes/text_writer.h"

namespace regolith {

void StoryTap::onUpdate() {
    TextWriter* writer = textWriter.get();
    const Engine& game = engine();
    if (!writer || UiModal::touchesCaptured(object().scene())) return;
    for (int i = 0; i < game.touchCount(); ++i) {
        // Skips the touch, not the frame: a second finger landing off the controls still counts.
        if (game.touch(i).phase != TouchPhase::Began || onControl(i)) continue;
        // One hurry a frame: two fingers landing together are one tap.
        writer->Hurry();
        return;
    }
}

bool StoryTap::onControl(int touch) const {
    const UiSystem* ui = engine().findStage<UiSystem>();
    if (!ui) return false;
    return ui->pointerAt(object().scene(), engine().touch(touch).position) != nullptr;
}

}  // namespace regolith
