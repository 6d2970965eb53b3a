/*
 * Turns the parsed command line into one run and its exit code. Questions such as help or the
 * component list are answered without a session; otherwise the run goes to autoplay, the window or
 * the headless runner. The headless path settles step, length and seed from the command line, then
 * the scenario, then defaults, and prepares the session before the engine starts. Both the window
 * and the headless path ask at the end whether the progress reached the file, because a run that
 * played well can still fail there.
 */
#include "app/application.h"

#include <chrono>
#include <cmath>
#include <iomanip>
#include <iostream>

#include "app/autoplay_command.h"
#include "app/command_line.h"
#include "app/component_list.h"
#include "app/frame_loop.h"
#include "app/game_registration.h"
#include "app/headless_runner.h"
#include "app/scenario.h"
#include "app/screenshot_taker.h"
#include "app/session.h"
#include "app/state_dump.h"
#include "app/window_driver.h"
#include "platform/asset_folder.h"
#include "platform/data_folder.h"
#include "platform/scene_load_error.h"
#include "platform/ui_system.h"
#include "render/window_context.h"

namespace regolith {

namespace {

constexpr double defaultDt = FrameLoop::kStep;
constexpr double defaultSeconds = 10.0;

// Writes the scenario's starting values over entries of the same key in the data folder; entries
// it doesn't name stay as they are.
void seedSettings(StoredSettings& settings, const Scenario& scenario) {
    for (const auto& [key, value] : scenario.ints.items()) settings.setInt(key, value.get<int>());
    for (const auto& [key, value] : scenario.floats.items())
        settings.setFloat(key, value.get<float>());
    if (!scenario.ints.empty() || !scenario.floats.empty()) settings.save();
}

SessionConfig sessionConfig(const CommandLine& line) {
    SessionConfig config;
    config.dataDir = line.dataDir.empty() ? defaultDataFolder() : line.dataDir;
    config.sceneFolder = line.sceneDir.empty() ? findAssetFolder() / "scenes" : line.sceneDir;
    // A fixed default, so two runs without a seed start from the same one.
    config.seed = line.seed.value_or(1);
    config.echoLog = line.verbose;
    return config;
}

// A session whose progress did not all reach the file ends with a message and exit code 1,
// after everything else it was asked for is done.
int unsavedSession(Session& session) {
    // Only meaningful once the store has closed, so runHeadless calls shutdown first. The
    // reference points into the session, which must outlive its use.
    const std::string& why = session.settings().unsavedAtClose();
    if (why.empty()) return 0;
    std::cerr << "regolith: this session's progress could not be saved (" << why << ")\n";
    return 1;
}

int runHeadless(const CommandLine& line) {
    Scenario scenario;
    double dt = line.dt.value_or(defaultDt);
    if (!line.scenario.empty()) {
        scenario = Scenario::readFile(line.scenario, dt);
        // The file's "at" times were turned into frames with its own dt.
        if (line.dt && scenario.dt && *scenario.dt != *line.dt)
            throw ScenarioError(line.scenario.string() +
                                ": the file sets \"dt\" and so does --dt; give only one of them");
        // When --dt was given as well, the two are equal by now, so this changes nothing.
        if (scenario.dt) dt = *scenario.dt;
    }
    // The first length found wins: frames, seconds, the scenario's seconds, the screenshot's time,
    // the scenario's last step, then the default.
    long frames = 0;
    if (line.frames) {
        frames = *line.frames;
    } else if (line.seconds) {
        // Rounded, not truncated: 0.3 s at a step of 0.1 divides to just under 3 in floating
        // point, and truncation would lose the third frame.
        frames = static_cast<long>(std::llround(*line.seconds / dt));
    } else if (scenario.seconds) {
        frames = static_cast<long>(std::llround(*scenario.seconds / dt));
    } else if (line.screenshotAt || !line.screenshot.empty()) {
        // The picture is taken after the run, so the run stops one frame short of the one frameAt
        // gives.
        frames = frameAt(line.screenshotAt.value_or(0), dt) - 1;
    } else if (!line.scenario.empty()) {
        frames = scenario.lastFrame();
    } else {
        frames = static_cast<long>(std::llround(defaultSeconds / dt));
    }
    // Checked before the session exists, so a refused length writes none of the scenario's
    // settings.
    if (frames > kLastFrame) {
        std::cerr << "regolith: the run would be " << frames << " frames, more than " << kLastFrame
                  << ": ask for fewer seconds or a longer --dt\n";
        return 2;
    }

    SessionConfig config = sessionConfig(line);
    // Replaces the seed from sessionConfig, which knows nothing of the scenario. Unlike dt, a seed
    // given in both places is no error: the command line wins.
    config.seed = line.seed.value_or(scenario.seed.value_or(1));
    Session session(config);
    // Must precede engine.start, so that the scene starts on the seeded values.
    seedSettings(session.settings(), scenario);
    Engine& engine = session.engine();
    if (auto* ui = engine.findStage<UiSystem>()) ui->setScreenSize(Vec2(line.width, line.height));
    std::string scene =
        FrameLoop::startScene(engine.catalog(), line.scene.empty() ? scenario.scene : line.scene);
    // Counts from a fixed start instead of the real time, so the time away is repeatable: 3600
    // puts the clock one hour past that start.
    engine.setWallClock(Engine::kVirtualWallClockStart + line.awaySeconds);
    engine.start(scene);

    ScreenshotTaker screenshots(line.width, line.height, findAssetFolder());
    HeadlessRun run;
    run.screenshot = [&](Engine& running, const std::filesystem::path& file) {
        screenshots.take(running, file);
    };
    run.dt = dt;
    run.frames = frames;
    // Points at the local scenario, which must stay alive until the run returns.
    run.scenario = line.scenario.empty() ? nullptr : &scenario;
    auto began = std::chrono::steady_clock::now();
    HeadlessResult result = HeadlessRunner(session, run).run();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // The dump and the final picture read the live scene, so both come before shutdown.
    if (!line.dump.empty()) writeDump(engine, line.dump);
    if (!line.screenshot.empty() && engine.hasScene()) {
        screenshots.take(engine, line.screenshot);
        std::cout << "screenshot: " << line.screenshot.string() << "\n";
    }
    // Copied now because the summary is printed after the shutdown.
    std::string finalScene = engine.hasScene() ? engine.scene().name() : "(none)";
    std::size_t objects = engine.hasScene() ? engine.scene().objects().size() : 0;
    session.shutdown();
    // A failed save returns here, so the summary line appears only for a run whose progress was
    // saved.
    if (int code = unsavedSession(session); code != 0) return code;
    std::cout << "headless: started in '" << scene << "', ran " << result.framesRun << " frames ("
              << static_cast<double>(result.framesRun) * dt << " s of game time) in " << std::fixed
              << std::setprecision(1) << wall * 1000.0 << " ms; ended in '" << finalScene
              << "' with " << objects << " objects, " << session.log().lines().size()
              << " log lines" << (result.quit ? "; quit by the scenario" : "") << "; data in "
              << config.dataDir.string() << "\n";
    return 0;
}

// A window that cannot open ends the run with the reason: playing headless instead would spend
// the player's progress where nobody sees it.
int runInWindow(const CommandLine& line) {
    std::string whyNot;
    // Tested before a session is opened, so a missing display leaves the stored progress
    // untouched.
    if (!render::displayAvailable(&whyNot)) {
        std::cerr << "regolith: no display to open the game's window on (" << whyNot
                  << "). Play on a desktop session, or under a virtual display (xvfb-run -s "
                     "'-screen 0 1280x1024x24' regolith); --headless runs the game without one\n";
        return 1;
    }
    SessionConfig config = sessionConfig(line);
    // No frame of the window waits on a commit.
    config.saveMode = StoredSettings::SaveMode::OnWriterThread;
    WindowRun run;
    run.width = line.width;
    run.height = line.height;
    run.dump = line.dump;
    run.recordInput = line.recordInput;
    run.seed = config.seed;
    run.assetDir = findAssetFolder();
    {
        // The block ends the session before the messages below, so no error box is shown while it
        // is still open.
        Session session(config);
        run.scene = line.scene;
        int code = runWindow(session, run, whyNot);
        // Asked only after a clean run, so a failure code from the window is not replaced. A
        // failed save turns 0 into 1 and is also shown in a box, since a player may not see the
        // terminal.
        if (code == 0 && (code = unsavedSession(session)) != 0)
            render::showErrorBox("Regolith could not save",
                                 "This session's progress could not be saved: " +
                                     session.settings().unsavedAtClose());
        // A negative code means that no window opened, with the reason in whyNot; it falls through
        // to the messages below.
        if (code >= 0) return code;
    }
    if (!line.recordInput.empty()) {
        std::cerr << "regolith: no window (" << whyNot
                  << "), so no session to record for --record-input\n";
        return 1;
    }
    const std::string message = "cannot open the game's window: " + whyNot;
    std::cerr << "regolith: " << message << "\n";
    render::showErrorBox("Regolith cannot start", message);
    return 1;
}

}  // namespace

int runApplication(int argc, char** argv) {
    CommandLine line;
    try {
        line = parseCommandLine(argc, argv);
    } catch (const std::invalid_argument& error) {
        std::cerr << "regolith: " << error.what() << "\n";
        return 2;
    }
    if (line.help) {
        std::cout << commandLineHelp();
        return 0;
    }
    if (line.version) {
        std::cout << "regolith " << REGOLITH_VERSION << "\n";
        return 0;
    }
    if (line.listComponents) {
        // A bare registry is enough for the list, so no session is created for it.
        Registry registry;
        registerGame(registry);
        listComponentTypes(registry, std::cout);
        return 0;
    }
    try {
        if (!line.autoplay.empty()) return runAutoplay(line);
        // Asking for a screenshot implies a headless run even without --headless. Autoplay, tested
        // first, takes precedence over both.
        if (!line.headless && line.screenshot.empty()) return runInWindow(line);
        return runHeadless(line);
    } catch (const ScenarioError& error) {
        std::cerr << "regolith: bad scenario: " << error.what() << "\n";
        return 2;
    } catch (const SceneLoadError& error) {
        std::cerr << "regolith: cannot load the scene: " << error.what() << "\n";
        // Unusable input, whether arguments, scenario or scene, gives 2; other failures give 1.
        // The broad handler stays last so that it can't take over the two specific ones.
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "regolith: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace regolith
