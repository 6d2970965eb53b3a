/*
 * Hides the three guide objects on creation and, only when the fleet's last active index is 0,
 * starts a routine that shows and hides them on a fixed timetable.
 */
#include "economy/tutorial_controller.h"

#include <string>

#include "economy/hud_parts.h"
#include "platform/engine.h"
#include "progress/player_progress.h"

namespace regolith {

void TutorialController::onCreate() {
    setShown(rentcarGuideBackground, false);
    setShown(accelerateGuide, false);
    setShown(rentCarGuide, false);
    index = PlayerProgress::of(*this).fleet.lastActive;  // as it stood on creation
    engine().log().line(std::to_string(index) + "curent index");
    if (index == 0) startRoutine(TurnOffrencarGuide());
}

Routine TutorialController::TurnOffrencarGuide() {
    co_await WaitForSeconds{3};
    setShown(rentcarGuideBackground, true);
    setShown(rentCarGuide, true);
    co_await WaitForSeconds{5};
    setShown(rentcarGuideBackground, false);
    setShown(rentCarGuide, false);
    // The waits add up from the start of the routine: 3 + 5 + 4 brings the hint at 12 s, and 2
    // more end it at 14 s.
    co_await WaitForSeconds{4};
    setShown(accelerateGuide, true);
    co_await WaitForSeconds{2};
    setShown(accelerateGuide, false);
}

void TutorialController::OnclickRentCar() {
    engine().log().line("click rent car");
}

}  // namespace regolith
