// A headless player: plays the real game from the data folder's progress (a first start when it is
// empty) the way a person does, through widget pointer events on the buttons and touches on the
// screen, by a profile (autoplay_profile.h), and writes the balance timeline as CSV. A restart is
// a quit with its saves and a fresh start from the same data folder. Deterministic for a seed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <vector>

#include "app/autoplay_profile.h"
#include "app/session.h"
#include "platform/ref.h"
#include "platform/touch.h"
#include "platform/ui_widget.h"

namespace regolith {

class BalanceTimeline;
class SceneReader;

struct AutoplayRun {
    AutoplayProfile profile;
    double seconds = 600;
    double dt = 1.0 / 60.0;
    double sampleEvery = 10;     // virtual seconds between timeline rows
    SessionConfig session;       // its data folder keeps the progress over restarts
    std::filesystem::path csv;   // empty: no timeline
    std::filesystem::path dump;  // empty: none; else the state at the end of the run
    // Empty: none; else one CSV row per start of the game, written as it quits (soak runs).
    std::filesystem::path startsLog;
    bool untilComplete = false;  // the run ends early, at the first sample with the city complete
    // Cities to build: at each finished city before the last the player signs the new contract.
    int contracts = 1;
    // Each restart comes back this many seconds after the quit on the wall clock: a player who
    // plays a while and leaves, collecting what the time away earned.
    double awaySeconds = 0;
    int width = 540;
    int height = 960;
};

struct AutoplayResult {
    long frames = 0;
    int purchases = 0;
    int taps = 0;
    int restarts = 0;
    int awayCollections = 0;
    double awayCollected = 0;  // money paid for time away
};

class Autoplay {
  public:
    explicit Autoplay(AutoplayRun run);
    // Throws std::runtime_error when the CSV or dump cannot be written.
    AutoplayResult play();

  private:
    // Runs frames of one start of the game until the run's end or the next restart.
    void playSession(Session& session, BalanceTimeline* timeline);
    void act(Engine& engine, std::vector<Touch>& touches);
    bool buyCheapest(Engine& engine);
    void press(UiWidget* widget);
    void AwayEarnings_OnCollected(float money);
    double draw(const AutoplayInterval& interval);
    static bool cityComplete(const Engine& engine);
    bool signContract(const SceneReader& reader, const Engine& engine);
    void logStart(std::ostream& log, const Engine& engine) const;
    double now() const { return static_cast<double>(frame_) * run_.dt; }

    AutoplayRun run_;
    AutoplayResult result_;
    std::mt19937_64 dice_;
    long totalFrames_ = 0;
    long frame_ = 0;  // frames run over all starts
    double nextBuy_ = 0;
    double nextTap_ = 0;
    double nextRestart_ = 0;
    double nextSample_ = 0;
    Ref<UiWidget> pressed_;  // released in the frame after its press
    bool fingerDown_ = false;
    const char* purchase_ = nullptr;  // the upgrade bought in this frame, for the timeline
};

}  // namespace regolith
