/*
 * Reveals a line step by step, then runs the camera change as a routine. AddWriter hands over the
 * line, onUpdate advances it when the timer runs out, and onUpdate or Hurry ends it through
 * finishLine, which empties uiText so that onUpdate idles. ChangeCamera then waits with pausing_
 * set, the span in which Hurry can skip ahead to ShowCity.
 */
#include "scenes/text_writer.h"

#include <algorithm>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/ui_label.h"

namespace regolith {

Event<> TextWriter::SecondSpeechfinished;

void TextWriter::AddWriter(Ref<UiLabel> label, std::string text, float secondsPerCharacter,
                           bool invisible) {
    uiText = label;
    textToWrite = std::move(text);
    timePerCharacter = secondsPerCharacter;
    invisibleCharacters = invisible;
    characterIndex = 0;
}

void TextWriter::onStart() {
    humanCamera->setActive(true);
    movingObject->setActive(false);
    cityCamera->setActive(false);
}

void TextWriter::onUpdate() {
    if (!uiText) return;
    timer -= engine().time().deltaTime;
    if (timer > 0) return;
    const int length = static_cast<int>(textToWrite.size());
    for (;;) {
        // Set afresh, not added to, so a late frame still reveals one character. An interval of
        // zero or less never leaves the timer positive, and the loop then completes the line
        // within this frame.
        timer = timePerCharacter;
        // Kept within the line, so that an empty line (or an index set from outside) completes
        // instead of reading past the end.
        characterIndex = std::clamp(characterIndex + 1, 0, length);
        uiText->setText(revealedText());
        if (characterIndex >= length) {
            finishLine();
            return;
        }
        if (timer > 0) return;
    }
}

void TextWriter::finishLine() {
    startRoutine(ChangeCamera());
    uiText = nullptr;
}

void TextWriter::Hurry() {
    if (uiText) {
        characterIndex = static_cast<int>(textToWrite.size());
        uiText->setText(revealedText());
        finishLine();
    } else if (pausing_) {
        // Ends the waiting ChangeCamera, which would otherwise start ShowCity a second time. The
        // stopped routine no longer reaches its own reset of pausing_, hence the one below.
        stopRoutines();
        pausing_ = false;
        startRoutine(ShowCity());
    }
}

std::string TextWriter::revealedText() const {
    const auto shown = static_cast<std::size_t>(characterIndex);
    std::string text = textToWrite.substr(0, shown);
    if (invisibleCharacters) text += "<color=#00000000> " + textToWrite.substr(shown) + "</color>";
    return text;
}

Routine TextWriter::ChangeCamera() {
    pausing_ = true;
    co_await WaitForSeconds{2.0};
    pausing_ = false;
    co_await startRoutine(ShowCity());
}

// The event comes 2.3 seconds after the start (0.5 + 1.5 + 0.3). Both cameras are active for the
// first half second.
Routine TextWriter::ShowCity() {
    cityCamera->setActive(true);
    co_await WaitForSeconds{0.5};
    humanCamera->setActive(false);
    co_await WaitForSeconds{1.5};
    cityAnimator->SetBool(PLAY_CITY_ANIMATION, true);
    co_await WaitForSeconds{0.3};
    movingObject->setActive(true);
    SecondSpeechfinished.raise();
}

}  // namespace regolith
