// AwayEarnings, earnings while away: as the game pauses or quits it stores the wall-clock time
// ("awayTime", seconds since kStoreEpoch) and the pace the player was earning at ("awayRate",
// money a minute from dug bricks over the last minutes played); as it starts or resumes after a
// minute or more away it offers what that pace earns over the time away, at most eight hours'
// worth, in the "While you were away" panel, and pays it when the player taps Collect. The offer
// is stored ("awayPending") in the same save that marks the absence as reckoned, and cleared and
// saved before the money is paid, so that neither a restart nor a crash pays anything twice.
// "awayEarningsOff" (the settings panel's toggle) turns it off.
// Listens to: DisbaledDigBricks::OnBrickDisabled. Raises: OnCollected, after the offer is stored
// as collected and before the money is paid.
#pragma once

#include <string_view>

#include "economy/earning_rate.h"
#include "economy/ui_script.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/ui_label.h"

namespace regolith {

class Registry;

class AwayEarnings : public Component {
  public:
    static constexpr std::string_view kTimeKey = "awayTime";
    static constexpr std::string_view kRateKey = "awayRate";
    static constexpr std::string_view kPendingKey = "awayPending";
    static constexpr std::string_view kOffKey = "awayEarningsOff";
    // 2024-01-01 00:00 UTC: seconds from here fit the store's 32-bit integers for decades.
    static constexpr double kStoreEpoch = 1'704'067'200;

    static inline Event<float> OnCollected;

    void Collect();
    void ToggleAwayEarnings();

    float Offered() const { return pending; }

    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;
    void onPause(bool paused) override;
    void onQuit() override;
    void onDisable() override;

  private:
    friend void registerEconomy(Registry&);

    void leave();
    void arrive();
    void pay(float money);
    void showPanel();
    void showToggle();
    void DisbaledDigBricks_OnBrickDisabled();

    Ref<UIScript> _scorePanel;  // where the money is kept
    Ref<SceneObject> _panel;
    Ref<UiLabel> _timeAway;
    Ref<UiLabel> _money;
    Ref<SceneObject> _toggleOn;  // the settings panel's toggle
    Ref<SceneObject> _toggleOff;
    float pending = 0;
    bool off = false;
    EarningRate rate_;
};

}  // namespace regolith
