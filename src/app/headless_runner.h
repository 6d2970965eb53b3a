// Runs the game without a window: the frame loop's fixed steps (app/frame_loop.h) one after the
// other, as fast as the machine allows, applying a scenario's steps at the start of their frames.
#pragma once

#include <filesystem>
#include <functional>

#include "app/scenario.h"
#include "app/session.h"

namespace regolith {

struct HeadlessRun {
    double dt = 1.0 / 60.0;
    long frames = 0;
    const Scenario* scenario = nullptr;
    std::function<void(Engine&, const std::filesystem::path&)> screenshot;
};

struct HeadlessResult {
    long framesRun = 0;
    bool quit = false;
};

class HeadlessRunner {
  public:
    HeadlessRunner(Session& session, HeadlessRun run) : session_(session), run_(std::move(run)) {}
    HeadlessResult run();

  private:
    // Touches and the back button gather into the frame the step runs in.
    void apply(const ScenarioStep& step, std::vector<Touch>& touches, bool& back);
    Component& componentFor(const std::string& target, std::string& member) const;

    Session& session_;
    HeadlessRun run_;
};

}  // namespace regolith
