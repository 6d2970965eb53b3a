#include "economy/settings_panel.h"

#include <string>

#include "economy/away_earnings.h"
#include "economy/hud_parts.h"
#include "platform/engine.h"

namespace regolith {

namespace {

// Every entry the game stores (README, "Stored settings"). A missing entry reads as 0, so writing
// 0 is what deleting it means to every reader; the intro then plays as on a first start.
constexpr std::string_view kIntEntries[] = {
    "scene", "truckCount", "Buldozer", "Truck", "ParentLayerIndex", "generalIndex", "batterySaver"};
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
    if (UiLabel* storage = _storage.get()) {
        const std::string folder = engine().sdk().dataFolder().string();
        storage->setText(folder.empty() ? "Progress is kept for this run only"
                                        : "Progress is saved in\n" + folder);
    }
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
