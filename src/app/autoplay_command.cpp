/*
 * Turns a parsed command line into one headless run and prints a one-line summary of it. Options
 * left out keep the profile's or AutoplayRun's own values, so those are set first and the given
 * ones laid over them.
 */
#include "app/autoplay_command.h"

#include <chrono>
#include <cmath>
#include <iomanip>
#include <iostream>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "platform/asset_folder.h"

namespace regolith {

int runAutoplay(const CommandLine& line) {
    AutoplayRun run;
    run.profile = AutoplayProfile::named(line.autoplay);
    // A spread of zero makes every wait exactly the given number of seconds, in place of the
    // profile's interval.
    if (line.restartEvery) run.profile.restartEvery = {*line.restartEvery, 0};
    run.untilComplete = line.untilComplete;
    if (line.contracts) run.contracts = *line.contracts;
    run.awaySeconds = line.awaySeconds;
    run.startsLog = line.startsLog;
    if (line.dt) run.dt = *line.dt;
    if (line.seconds) run.seconds = *line.seconds;
    // Needs the final time step, so it comes after --dt is applied: 600 frames at a dt of 0.05
    // make 30 seconds.
    if (line.frames) run.seconds = static_cast<double>(*line.frames) * run.dt;
    run.session.dataDir = line.dataDir;
    run.session.sceneFolder = line.sceneDir.empty() ? findAssetFolder() / "scenes" : line.sceneDir;
    run.session.seed = line.seed.value_or(1);
    run.csv = line.csv;
    run.dump = line.dump;
    run.width = line.width;
    run.height = line.height;
    // The steady clock never runs backwards, so a change of the system time cannot distort the
    // duration.
    auto began = std::chrono::steady_clock::now();
    AutoplayResult result = Autoplay(run).play();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "autoplay: " << run.profile.name << ", " << result.frames << " frames ("
              << static_cast<double>(result.frames) * run.dt << " s of game time) in " << std::fixed
              << std::setprecision(1) << wall << " s; " << result.purchases << " purchases, "
              << result.taps << " taps, " << result.restarts << " restarts; ";
    if (run.awaySeconds > 0)
        std::cout << "collected " << std::setprecision(0) << result.awayCollected
                  << " while away in " << result.awayCollections << " panels; ";
    std::cout << "data in " << line.dataDir.string() << "\n";
    return 0;
}

}  // namespace regolith
