// ProgressNotice: tells the player, in the game and not only on stderr, what became of their saved
// progress when it is not simply saved: a file that could not be read and was kept aside (naming
// the file it was kept as), a file another program holds, a folder that cannot be written, another
// game on the same progress, a save that failed. Each such notice once per run, in the first scene
// that has it, the moment it arises; the OK button and the back button dismiss it, and the next
// one waiting, if any, takes its place. Listens to the store's troubleArose, its button (bound in
// the scene) and the frame's back button. Raises nothing.
#pragma once

#include <cstddef>
#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/stored_settings.h"
#include "platform/ui_label.h"

namespace regolith {

class Registry;

class ProgressNotice : public Component {
  public:
    static std::string textFor(const std::string& keptAsName);
    static std::string textFor(const StoredSettings::Notice& notice);

    void Dismiss();

    void onCreate() override;
    void onUpdate() override;

  private:
    friend void registerFeedback(Registry&);

    void troubleArose();
    void showNext();

    static std::size_t shownThisRun_;  // of the store's notices, in order

    Ref<UiLabel> _text;
};

}  // namespace regolith
