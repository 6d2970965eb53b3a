#include "economy/away_earnings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "digging/disbaled_dig_bricks.h"
#include "economy/away_reckoning.h"
#include "economy/hud_parts.h"
#include "platform/engine.h"
#include "platform/number_text.h"

namespace regolith {

namespace {

int storedTime(double wallClock) {
    const double since = std::floor(wallClock - AwayEarnings::kStoreEpoch);
    return static_cast<int>(std::clamp(since, 0.0, double{std::numeric_limits<int>::max()}));
}

// "2 h 05 min", "14 min": whole minutes, as a player reads an absence.
std::string timeAwayText(double seconds, bool capped) {
    const int minutes = static_cast<int>(seconds / 60);
    std::string text;
    if (minutes >= 60) {
        const int rest = minutes % 60;
        text =
            numberText(minutes / 60) + " h " + (rest < 10 ? "0" : "") + numberText(rest) + " min";
    } else {
        text = numberText(minutes) + " min";
    }
    return capped ? "Away " + text + " (8 h at most)" : "Away " + text;
}

}  // namespace

void AwayEarnings::onCreate() {
    StoredSettings& stored = engine().settings();
    off = stored.getInt(kOffKey) != 0;
    pending = std::max(stored.getFloat(kPendingKey), 0.0f);
    showToggle();
    arrive();
}

void AwayEarnings::onEnable() {
    DisbaledDigBricks::OnBrickDisabled.unsubscribe(
        this, &AwayEarnings::DisbaledDigBricks_OnBrickDisabled);
    DisbaledDigBricks::OnBrickDisabled.subscribe(this,
                                                 &AwayEarnings::DisbaledDigBricks_OnBrickDisabled);
}

void AwayEarnings::onDisable() {
    DisbaledDigBricks::OnBrickDisabled.unsubscribe(
        this, &AwayEarnings::DisbaledDigBricks_OnBrickDisabled);
}

void AwayEarnings::onUpdate() {
    rate_.played(engine().time().deltaTime);
}

void AwayEarnings::DisbaledDigBricks_OnBrickDisabled() {
    if (const UIScript* panel = _scorePanel.get()) rate_.earned(panel->IncomePerBrick());
}

void AwayEarnings::onPause(bool paused) {
    if (paused)
        leave();
    else
        arrive();
}

void AwayEarnings::onQuit() {
    leave();
}

void AwayEarnings::leave() {
    StoredSettings& stored = engine().settings();
    stored.setInt(kTimeKey, storedTime(engine().wallClock()));
    // A session too short to show a pace keeps the pace stored before it.
    if (auto perMinute = rate_.moneyPerMinute()) stored.setFloat(kRateKey, *perMinute);
    stored.save();
}

void AwayEarnings::arrive() {
    StoredSettings& stored = engine().settings();
    if (!stored.hasInt(kTimeKey)) return;  // never left: a first start
    const double leftAt = kStoreEpoch + stored.getInt(kTimeKey);
    const double now = engine().wallClock();
    const AwayReckoning reckoning = reckonAway(leftAt, now, stored.getFloat(kRateKey));
    if (reckoning.secondsAway < AwayReckoning::kLeastSeconds) {
        showPanel();
        return;
    }
    // The absence is reckoned once: the offer and the new time go into one save.
    if (reckoning.offered && !off) {
        pending += reckoning.money;
        stored.setFloat(kPendingKey, pending);
    }
    stored.setInt(kTimeKey, storedTime(now));
    stored.save();
    if (UiLabel* label = _timeAway.get())
        label->setText(timeAwayText(reckoning.secondsAway,
                                    reckoning.secondsAway > AwayReckoning::kMostSeconds));
    showPanel();
}

void AwayEarnings::showPanel() {
    if (UiLabel* label = _money.get()) label->setText("+" + numberText(pending));
    setShown(_panel, pending > 0);
}

void AwayEarnings::Collect() {
    const float money = pending;
    pending = 0;
    setShown(_panel, false);
    if (money <= 0) return;
    // Stored as collected before the money moves: a crash from here on loses this payment at
    // worst, and can never pay it twice.
    StoredSettings& stored = engine().settings();
    stored.setFloat(kPendingKey, 0);
    stored.save();
    OnCollected.raise(money);
    pay(money);
}

// The one place that reaches the money.
void AwayEarnings::pay(float money) {
    if (UIScript* panel = _scorePanel.get()) panel->AddMoney(money);
}

void AwayEarnings::ToggleAwayEarnings() {
    off = !off;
    StoredSettings& stored = engine().settings();
    stored.setInt(kOffKey, off ? 1 : 0);
    stored.save();
    showToggle();
}

void AwayEarnings::showToggle() {
    setShown(_toggleOn, !off);
    setShown(_toggleOff, off);
}

}  // namespace regolith
