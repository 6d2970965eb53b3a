#include "economy/tutorial_hand.h"

#include "economy/hud_parts.h"

namespace regolith {

// The routine's first step runs inside startRoutine and is overridden at once: the hand shows
// not pressed until the routine's second step, 0.3 s later, and the first pressed picture comes
// at 0.6 s.
void TutorialHand::onStart() {
    startRoutine(SwitchHandsPeriodically());
    showPressed(false);
}

Routine TutorialHand::SwitchHandsPeriodically() {
    while (true) {
        showPressed(true);
        co_await WaitForSeconds{switchDuration};
        showPressed(false);
        co_await WaitForSeconds{switchDuration};
    }
}

void TutorialHand::showPressed(bool pressed) {
    setShown(handNotPressed, !pressed);
    setShown(handPressed, pressed);
}

}  // namespace regolith
