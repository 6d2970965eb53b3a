// ProgressNotice: tells the player, in the game and not only on stderr, that the saved progress
// could not be read and was kept aside, naming the file it was kept as. Shown once per run, in the
// first scene that has it (the intro on such a start, since the store starts empty); the OK button
// and the back button dismiss it. Listens to its button (bound in the scene) and the frame's back
// button. Raises nothing.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui_label.h"

namespace regolith {

class Registry;

class ProgressNotice : public Component {
  public:
    static std::string textFor(const std::string& keptAsName);

    void Dismiss();

    void onCreate() override;
    void onUpdate() override;

  private:
    friend void registerFeedback(Registry&);

    static bool shownThisRun_;

    Ref<UiLabel> _text;
};

}  // namespace regolith
