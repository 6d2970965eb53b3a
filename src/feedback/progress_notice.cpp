/*
 * On creation the notice hides its own object unless the settings name a file kept aside and no
 * notice was shown yet; while it is up, the back button hides it through Dismiss().
 */
#include "feedback/progress_notice.h"

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace regolith {

bool ProgressNotice::shownThisRun_ = false;

std::string ProgressNotice::textFor(const std::string& keptAsName) {
    return "Your saved progress could not be read. It was kept aside as " + keptAsName +
           " and a new game has started.";
}

void ProgressNotice::onCreate() {
    const std::filesystem::path& aside = engine().settings().keptAside();
    if (aside.empty() || shownThisRun_) {
        object().setActive(false);
        return;
    }
    // Set before the label is looked up, so a notice without one still counts as shown.
    shownThisRun_ = true;
    // The file's own name: the folder is on stderr and in the settings panel.
    if (UiLabel* text = _text.get()) text->setText(textFor(aside.filename().string()));
}

void ProgressNotice::onUpdate() {
    if (engine().backPressed()) Dismiss();
}

void ProgressNotice::Dismiss() {
    object().setActive(false);
}

}  // namespace regolith
