// TutorialHand, the guide's pointing hand: switches between a pressed and a not-pressed picture
// every 0.3 s of real time while its object is active (the not-pressed one first, for 0.6 s).
// Listens to nothing, raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/scene_object.h"

namespace regolith {

class Registry;

class TutorialHand : public Component {
  public:
    void onStart() override;

  private:
    friend void registerEconomy(Registry&);

    Routine SwitchHandsPeriodically();
    void showPressed(bool pressed);

    Ref<SceneObject> handNotPressed;
    Ref<SceneObject> handPressed;
    float switchDuration = 0.3f;
};

}  // namespace regolith
