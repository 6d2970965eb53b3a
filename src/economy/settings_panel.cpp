#include "economy/settings_panel.h"

#include <string>

#include "economy/away_earnings.h"
#include "economy/hud_parts.h"
#include "platform/data_folder.h"
#include "platform/engine.h"
#include "platform/player_options.h"

namespace regolith {

namespace {

// Every entry the game stores (README, "Stored settings"). A missing entry reads as 0, so writing
// 0 is what deleting it means to every reader; the intro then plays as on a first start.
constexpr std::string_view kIntEntries[] = {"scene",        "truckCount",       "Buldozer",
                                            "Truck",        "ParentLayerIndex", "generalIndex",
                                            "batterySaver", "contract",         "cityPanelClosed"};
constexpr std::string_view kFloatEntries[] = {"score",      "rentLevel", "rentCar", "popup",
                                              "moneyScore", "level",     "speed",   "carrySpeed",
                                              "speedScore", "speedLevel"};

}  // namespace

void SettingsPanel::onCreate() {
    batterySaver = engine().settings().getInt(kBatterySaverKey) != 0;
    showBatterySaver();
    setShown(_confirmReset, false);
    setShown(_quit, engine().canQuit());
    if (UiLabel* version = _version.get()) version->setText("Version " + std::string(kVersion));
    showOptions();
    showStorage();
}

void SettingsPanel::showStorage() {
    UiLabel* storage = _storage.get();
    if (!storage) return;
    const std::filesystem::path folder = engine().sdk().dataFolder();
    if (folder.empty()) {
        storage->setText("Progress is kept for this run only");
        return;
    }
    storage->setText("Progress is saved in\n" +
                     (fullStoragePath ? folder.string() : folderForPlayer(folder)));
}

void SettingsPanel::ToggleStoragePath() {
    fullStoragePath = !fullStoragePath;
    showStorage();
}

void SettingsPanel::ToggleFollowConstruction() {
    StoredSettings& stored = engine().settings();
    PlayerOptions::set(stored, PlayerOptions::kFollowConstructionKey,
                       !PlayerOptions::followConstruction(stored));
    showOptions();
}

void SettingsPanel::ToggleReduceMotion() {
    StoredSettings& stored = engine().settings();
    PlayerOptions::set(stored, PlayerOptions::kReduceMotionKey,
                       !PlayerOptions::reduceMotion(stored));
    showOptions();
}

void SettingsPanel::ChooseNormalText() {
    PlayerOptions::set(engine().settings(), PlayerOptions::kTextSizeKey, false);
    showOptions();
}

void SettingsPanel::ChooseLargeText() {
    PlayerOptions::set(engine().settings(), PlayerOptions::kTextSizeKey, true);
    showOptions();
}

void SettingsPanel::showOptions() {
    const StoredSettings& stored = engine().settings();
    const bool follow = PlayerOptions::followConstruction(stored);
    const bool still = PlayerOptions::reduceMotion(stored);
    const bool large = PlayerOptions::largeText(stored);
    setShown(_followOn, follow);
    setShown(_followOff, !follow);
    setShown(_reduceMotionOn, still);
    setShown(_reduceMotionOff, !still);
    setShown(_normalTextChosen, !large);
    setShown(_largeTextChosen, large);
}

void SettingsPanel::ToggleBatterySaver() {
    batterySaver = !batterySaver;
    StoredSettings& stored = engine().settings();
    stored.setInt(kBatterySaverKey, batterySaver ? 1 : 0);
    stored.save();
    showBatterySaver();
}

void SettingsPanel::ResetProgressPressed() {
    setShown(_confirmReset, true);
}

void SettingsPanel::CancelReset() {
    setShown(_confirmReset, false);
}

void SettingsPanel::ConfirmReset() {
    eraseProgress();
    resetPending_ = true;
    engine().loadScene("Velkor");
}

void SettingsPanel::onDisable() {
    // The intro replaces the game at the end of the frame; a building that finishes later in the
    // confirming frame has stored its index again by then. The panel goes with the game scene,
    // after that frame's steps, so erasing once more here leaves nothing of the old run behind.
    if (!resetPending_) return;
    resetPending_ = false;
    eraseProgress();
}

void SettingsPanel::eraseProgress() {
    StoredSettings& stored = engine().settings();
    for (std::string_view key : kIntEntries) stored.setInt(key, 0);
    for (std::string_view key : kFloatEntries) stored.setFloat(key, 0);
    // What was earned while away goes with the progress it was earned by.
    stored.setFloat(AwayEarnings::kRateKey, 0);
    stored.setFloat(AwayEarnings::kPendingKey, 0);
    stored.save();
}

void SettingsPanel::QuitPressed() {
    if (engine().canQuit()) engine().requestQuit();
}

void SettingsPanel::showBatterySaver() {
    setShown(_batterySaverOn, batterySaver);
    setShown(_batterySaverOff, !batterySaver);
}

}  // namespace regolith
