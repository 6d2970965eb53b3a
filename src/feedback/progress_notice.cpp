/*
 * Shows the settings store's notices one at a time, in the store's order. Creation, dismissal and
 * new trouble while the object is hidden all lead to showNext(), which puts up the next text or
 * hides the object when none is left. The place in the list is shared by all instances, so a later
 * scene goes on where the earlier one stopped.
 */
#include "feedback/progress_notice.h"

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace regolith {

std::size_t ProgressNotice::shownThisRun_ = 0;

std::string ProgressNotice::textFor(const std::string& keptAsName) {
    return "Your saved progress could not be read. It was kept aside as " + keptAsName +
           " and a new game has started.";
}

// The detail means something different in each case: the kept file's name for KeptAside, the
// reason for SaveFailed.
std::string ProgressNotice::textFor(const StoredSettings::Notice& notice) {
    using Trouble = StoredSettings::Trouble;
    switch (notice.trouble) {
        case Trouble::KeptAside:
            return textFor(notice.detail);
        case Trouble::InUseAtStart:
            return "Your saved progress is in use by another program and could not be read. "
                   "This game starts anew and will not be saved, so your progress stays as it is.";
        case Trouble::WaitingForTheFile:
            return "Another program is using the file your progress is kept in. Your progress is "
                   "saved when the file is free.";
        case Trouble::CannotBeWritten:
            return "Your progress cannot be saved: the game's data folder cannot be written. You "
                   "can play, but this game will not be saved.";
        case Trouble::AnotherGame:
            return "The game is already open on this progress (" + notice.detail +
                   "). You can play here too, but this game will not be saved.";
        case Trouble::SaveFailed:
            return "Your progress could not be saved: " + notice.detail +
                   ". The game keeps trying and saves it as soon as it can.";
    }
    // Reached only by a value that matches no case; the notice would then have no text.
    return {};
}

void ProgressNotice::onCreate() {
    // This must still be heard while the object is inactive, since troubleArose() is what brings
    // it back. Trouble from before this point is found by showNext() in the list.
    engine().settings().troubleArose.subscribe(this, &ProgressNotice::troubleArose);
    showNext();
}

void ProgressNotice::onUpdate() {
    if (engine().backPressed()) Dismiss();
}

void ProgressNotice::Dismiss() {
    showNext();
}

void ProgressNotice::troubleArose() {
    // One at a time: a notice on screen is read first, the new one follows its dismissal.
    if (!object().activeSelf()) showNext();
}

void ProgressNotice::showNext() {
    const auto& notices = engine().settings().notices();
    // With two notices the count goes 0, 1, 2: two calls show them and the third hides the object.
    // A notice added later is then at index 2, the next to show.
    if (shownThisRun_ >= notices.size()) {
        object().setActive(false);
        return;
    }
    // The file's own name only: the folder is on stderr and in the settings panel.
    if (UiLabel* text = _text.get()) text->setText(textFor(notices[shownThisRun_]));
    // Counted when shown, not when dismissed, so a notice left open at a scene change does not
    // come back.
    ++shownThisRun_;
    object().setActive(true);
}

}  // namespace regolith
