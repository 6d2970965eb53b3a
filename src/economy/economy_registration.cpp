/*
 * Tells the registry the names under which the economy's components, their values and their
 * operations are known. A field entry points at a member of the component itself, while a view
 * runs a small function that returns a reference, mostly into the PlayerProgress the components
 * share. Values and events that belong to a class rather than an instance are added last, as
 * static readers and static events. The two helpers above the registration find the progress, one
 * from a component and one from the current scene.
 */
#include "economy/economy_registration.h"

#include "economy/away_earnings.h"
#include "economy/contract_number.h"
#include "economy/garage.h"
#include "economy/money_button.h"
#include "economy/number_pop_up.h"
#include "economy/settings_button.h"
#include "economy/settings_panel.h"
#include "economy/speed_button.h"
#include "economy/truck_dig_ui.h"
#include "economy/tutorial_controller.h"
#include "economy/tutorial_hand.h"
#include "economy/ui_script.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "progress/player_progress.h"

namespace regolith {
namespace {

// Returns a reference, not a copy, so a write through a view changes the progress itself. The
// views capture nothing and call this each time they run, so no reference to a progress is held
// from registration on.
PlayerProgress& progressOf(Component& component) {
    return PlayerProgress::of(component);
}

// The static readers have no component to start from, so the progress is sought through the
// current engine and its scene. The order of the tests matters: hasCurrent must pass before
// current is used, and hasScene before scene. The result is a copy, so it does not depend on the
// progress living on.
BoughtSpeeds shownSpeeds() {
    if (!Engine::hasCurrent() || !Engine::current().hasScene()) return PlayerProgress::kStartSpeeds;
    const PlayerProgress* progress = PlayerProgress::findIn(Engine::current().scene());
    return progress ? progress->speeds : PlayerProgress::kStartSpeeds;
}

}  // namespace

// Has to be a friend of the classes whose private members it names, as AwayEarnings and
// ContractNumber declare it; a new private field there can be registered only from this function
// or another friend.
void registerEconomy(Registry& registry) {
    // Shared by the price and step views of the rent, income and speed purchases, so all six have
    // zero as their lower limit. The level and money views are registered without it.
    const FieldLimits price = FieldLimits::atLeast(0);

    // The money, the rent purchase's level, price and step, and the income per brick live in
    // PlayerProgress, so they are views; the scene objects and labels are the panel's own fields.
    // The money is a double here, while the prices it is spent on are floats.
    registry.component<UIScript>("UIScript")
        .field("rentCarGuide", &UIScript::rentCarGuide)
        .field("rentcarGuideBackground", &UIScript::rentcarGuideBackground)
        .field("_rentCarNotPressed", &UIScript::_rentCarNotPressed)
        .field("_rentCarDisabled", &UIScript::_rentCarDisabled)
        .field("_renCarController", &UIScript::_renCarController)
        .field("_rentCarDisabledScore", &UIScript::_rentCarDisabledScore)
        .field("_rentCarNotPressedScore", &UIScript::_rentCarNotPressedScore)
        .field("_rentCarPressedScore", &UIScript::_rentCarPressedScore)
        .field("_levelText", &UIScript::_levelText)
        .field("_score", &UIScript::_score)
        .field("_dimondScore", &UIScript::_dimondScore)
        .view("score", [](UIScript& panel) -> double& { return progressOf(panel).money; })
        .view("levelScore", [](UIScript& panel) -> float& { return progressOf(panel).rent.level; })
        .view(
            "rentCarScore", [](UIScript& panel) -> float& { return progressOf(panel).rent.price; },
            price)
        .view("incrementScoreWithMoneyButton",
              [](UIScript& panel) -> float& { return progressOf(panel).incomePerBrick; })
        .view(
            "adRentCarScore", [](UIScript& panel) -> float& { return progressOf(panel).rent.step; },
            price)
        .operation("RentACarPointerDown", &UIScript::RentACarPointerDown)
        .operation("RentAPointerUp", &UIScript::RentAPointerUp);

    // View names are local to their component: "score" is the income purchase's price here but the
    // player's money on UIScript, and "levelScore" is the level of a different purchase on
    // UIScript, MoneyButton and SpeedButton. "popUpScore" is the same incomePerBrick that UIScript
    // shows as "incrementScoreWithMoneyButton", so a change through either name is seen through
    // both.
    registry.component<MoneyButton>("MoneyButton")
        .field("_moneyNotPressed", &MoneyButton::_moneyNotPressed)
        .field("_moneyDisabled", &MoneyButton::_moneyDisabled)
        .field("_moneyController", &MoneyButton::_moneyController)
        .field("_moneyDisabledScore", &MoneyButton::_moneyDisabledScore)
        .field("_moneyPressedScore", &MoneyButton::_moneyPressedScore)
        .field("_moneyNotPressedScore", &MoneyButton::_moneyNotPressedScore)
        .field("_levelText", &MoneyButton::_levelText)
        .view(
            "score", [](MoneyButton& button) -> float& { return progressOf(button).income.price; },
            price)
        .view(
            "addScore",
            [](MoneyButton& button) -> float& { return progressOf(button).income.step; }, price)
        .view("levelScore",
              [](MoneyButton& button) -> float& { return progressOf(button).income.level; })
        .view("popUpScore",
              [](MoneyButton& button) -> float& { return progressOf(button).incomePerBrick; })
        .field("_ui", &MoneyButton::_ui)
        .operation("MoneyButtonPointerDown", &MoneyButton::MoneyButtonPointerDown)
        .operation("MoneyButtonPointerUp", &MoneyButton::MoneyButtonPointerUp);

    // "speed" is a member of the button itself, unlike the price, step and level beside it. The
    // truck speeds held in PlayerProgress are not reached through this component but through the
    // static readers further down.
    registry.component<SpeedButton>("SpeedButton")
        .field("_speedNotPressed", &SpeedButton::_speedNotPressed)
        .field("_speedDisabled", &SpeedButton::_speedDisabled)
        .field("_speedController", &SpeedButton::_speedController)
        .field("_speedDisabledScore", &SpeedButton::_speedDisabledScore)
        .field("_speedPressedScore", &SpeedButton::_speedPressedScore)
        .field("_speedNotPressedScore", &SpeedButton::_speedNotPressedScore)
        .field("_levelText", &SpeedButton::_levelText)
        .field("_ui", &SpeedButton::_ui)
        .view(
            "speedScore",
            [](SpeedButton& button) -> float& { return progressOf(button).speed.price; }, price)
        .view(
            "adSpeedScore",
            [](SpeedButton& button) -> float& { return progressOf(button).speed.step; }, price)
        .field("speed", &SpeedButton::speed)
        .view("levelScore",
              [](SpeedButton& button) -> float& { return progressOf(button).speed.level; })
        .operation("SpeedButtonPointerDown", &SpeedButton::SpeedButtonPointerDown)
        .operation("SpeedButtonPointerUp", &SpeedButton::SpeedButtonPointerUp);

    // "index" goes through shownIndex, which returns a reference the view can write through, and
    // its lower limit of 0 keeps negative positions out. The bulldozer and truck counts come from
    // the progress's fleet, whereas controlTrucksScore is the garage's own.
    registry.component<Garage>("Garage")
        .field("_buldozer", &Garage::_buldozer)
        .field("_truck", &Garage::_truck)
        .field("_trucks", &Garage::_trucks)
        .view(
            "index", [](Garage& garage) -> int& { return garage.shownIndex(); },
            FieldLimits::atLeast(0))
        .view("buldozerScore",
              [](Garage& garage) -> int& { return progressOf(garage).fleet.bulldozers; })
        .view("truckScore", [](Garage& garage) -> int& { return progressOf(garage).fleet.trucks; })
        .field("controlTrucksScore", &Garage::controlTrucksScore);

    // The label may stay unset: ContractNumber::onCreate tests it before writing.
    registry.component<ContractNumber>("ContractNumber").field("_label", &ContractNumber::_label);
    registry.component<SettingsButton>("SettingsButton")
        .field("_settings", &SettingsButton::_settings)
        .operation("OnSettingsPressed", &SettingsButton::OnSettingsPressed)
        .operation("OnXbuttonPressed", &SettingsButton::OnXbuttonPressed);

    // None of these entries reaches into PlayerProgress: batterySaver and fullStoragePath are
    // members of the panel. Resetting the progress is registered as three operations, for the
    // press, the cancel and the confirmation, so each can be bound on its own.
    registry.component<SettingsPanel>("SettingsPanel")
        .field("_batterySaverOn", &SettingsPanel::_batterySaverOn)
        .field("_batterySaverOff", &SettingsPanel::_batterySaverOff)
        .field("_confirmReset", &SettingsPanel::_confirmReset)
        .field("_quit", &SettingsPanel::_quit)
        .field("_version", &SettingsPanel::_version)
        .field("_storage", &SettingsPanel::_storage)
        .field("_followOn", &SettingsPanel::_followOn)
        .field("_followOff", &SettingsPanel::_followOff)
        .field("_reduceMotionOn", &SettingsPanel::_reduceMotionOn)
        .field("_reduceMotionOff", &SettingsPanel::_reduceMotionOff)
        .field("_normalTextChosen", &SettingsPanel::_normalTextChosen)
        .field("_largeTextChosen", &SettingsPanel::_largeTextChosen)
        .field("batterySaver", &SettingsPanel::batterySaver)
        .field("fullStoragePath", &SettingsPanel::fullStoragePath)
        .operation("ToggleBatterySaver", &SettingsPanel::ToggleBatterySaver)
        .operation("ToggleFollowConstruction", &SettingsPanel::ToggleFollowConstruction)
        .operation("ToggleReduceMotion", &SettingsPanel::ToggleReduceMotion)
        .operation("ChooseNormalText", &SettingsPanel::ChooseNormalText)
        .operation("ChooseLargeText", &SettingsPanel::ChooseLargeText)
        .operation("ToggleStoragePath", &SettingsPanel::ToggleStoragePath)
        .operation("ResetProgressPressed", &SettingsPanel::ResetProgressPressed)
        .operation("CancelReset", &SettingsPanel::CancelReset)
        .operation("ConfirmReset", &SettingsPanel::ConfirmReset)
        .operation("QuitPressed", &SettingsPanel::QuitPressed);

    // AwayEarnings::onCreate overwrites pending and off from the stored settings, so a value given
    // to either before creation does not last. A later change to these fields alone is not stored;
    // Collect and ToggleAwayEarnings are the operations that save.
    registry.component<AwayEarnings>("AwayEarnings")
        .field("_scorePanel", &AwayEarnings::_scorePanel)
        .field("_panel", &AwayEarnings::_panel)
        .field("_timeAway", &AwayEarnings::_timeAway)
        .field("_money", &AwayEarnings::_money)
        .field("_toggleOn", &AwayEarnings::_toggleOn)
        .field("_toggleOff", &AwayEarnings::_toggleOff)
        .field("pending", &AwayEarnings::pending)
        .field("off", &AwayEarnings::off)
        .operation("Collect", &AwayEarnings::Collect)
        .operation("ToggleAwayEarnings", &AwayEarnings::ToggleAwayEarnings);

    // This "index" is a plain field without a limit, unlike the Garage view of the same name.
    registry.component<TutorialController>("TutorialController")
        .field("rentCarGuide", &TutorialController::rentCarGuide)
        .field("rentcarGuideBackground", &TutorialController::rentcarGuideBackground)
        .field("accelerateGuide", &TutorialController::accelerateGuide)
        .field("index", &TutorialController::index)
        .operation("OnclickRentCar", &TutorialController::OnclickRentCar);

    // The lower limit is above zero, which rules out a switch duration of zero as well as a
    // negative one.
    registry.component<TutorialHand>("TutorialHand")
        .field("handNotPressed", &TutorialHand::handNotPressed)
        .field("handPressed", &TutorialHand::handPressed)
        .field("switchDuration", &TutorialHand::switchDuration, FieldLimits::atLeast(0.01));

    registry.component<NumberPopUp>("NumberPopUp")
        .field("lookingDirection", &NumberPopUp::lookingDirection)
        .field("textMesh", &NumberPopUp::textMesh)
        .field("dissapearTimer", &NumberPopUp::dissapearTimer)
        .field("textColor", &NumberPopUp::textColor);

    // "obj" is a third name for incomePerBrick, after those on UIScript and MoneyButton, so the
    // three cannot drift apart.
    registry.component<TruckDigUI>("TruckDigUI")
        .field("truckDig", &TruckDigUI::truckDig)
        .field("moneyButton", &TruckDigUI::moneyButton)
        .field("numberPopUp", &TruckDigUI::numberPopUp)
        .view("obj", [](TruckDigUI& ui) -> float& { return progressOf(ui).incomePerBrick; })
        .field("throughSpawn", &TruckDigUI::throughSpawn);

    // The truck speeds, shown under the names they had as the speed button's static state: the
    // game scene's, or the speeds a game starts with where no scene holds the progress.
    registry.staticReader("SpeedButton.generalSpeed", [] { return floatJson(shownSpeeds().dig); });
    // Evaluated at each call like the reader above, so it follows a change of scene or a purchase
    // instead of keeping the value from registration.
    registry.staticReader("SpeedButton.carryGeneralSpeed",
                          [] { return floatJson(shownSpeeds().carry); });
    // Static events belong to their class and exist without an instance, so they are registered by
    // full name, outside the component entries.
    registry.staticEvent("UIScript.OnRentCarButtonPressed", UIScript::OnRentCarButtonPressed);
    registry.staticEvent("Garage.OnVehicleArrives", Garage::OnVehicleArrives);
    // Carries the amount collected. Collect returns early when nothing is pending, so this event
    // is not raised for a zero sum.
    registry.staticEvent("AwayEarnings.OnCollected", AwayEarnings::OnCollected);
    registry.staticEvent("MoneyButton.OnMoneyButtonPressedInCrementScore",
                         MoneyButton::OnMoneyButtonPressedInCrementScore);
    registry.staticEvent("MoneyButton.OnMoneyButtonPressedDecrementScore",
                         MoneyButton::OnMoneyButtonPressedDecrementScore);
    // The digging truck's manager listens to this event under the name
    // TruckSpeeds::OnSpeedButtonPressed and uses only the first of its two numbers, so their order
    // must be kept.
    registry.staticEvent("SpeedButton.OnSpeedButtonPressed", SpeedButton::OnSpeedButtonPressed);
    registry.staticEvent("SpeedButton.OnSpeedButtonPressedDecrementScore",
                         SpeedButton::OnSpeedButtonPressedDecrementScore);
}

}  // namespace regolith
