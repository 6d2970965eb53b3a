/*
 * Runs the window's main loop. Each turn polls events and uses them twice: the loop acts at once
 * on what concerns the window (F3, F12, minimise, resize, close), then the same list is queued in
 * WindowSteps, which feeds it to the game as FrameLoop::advance runs its steps. After that the
 * frame is drawn, captured if asked for, presented and, where needed, slept out. Both sides pause
 * the loop and cancel touches, so a change to one event kind may need a look at both switches.
 */
#include "app/window_driver.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>

#include "app/frame_loop.h"
#include "app/input_pacer.h"
#include "app/input_recorder.h"
#include "app/state_dump.h"
#include "app/touch_tracker.h"
#include "render/mixer_sound_output.h"
#include "render/renderer.h"
#include "render/window_context.h"
#include "render/window_input.h"

namespace regolith {

namespace {

std::atomic<bool> quitSignalled{false};

// Only sets the flag, since a signal handler may not log, allocate or save; the loop sees it at
// its next turn and leaves by the normal way out.
void onQuitSignal(int) {
    quitSignalled = true;
}

// The time and the draw counts are from an earlier frame, as the text is built before the new one
// is drawn; 0.0042 seconds reads "4.20 ms". Without a scene the object count is 0.
std::string overlayText(double frameSeconds, const Engine& engine, const render::DrawStats& stats) {
    char text[256];
    std::snprintf(text, sizeof(text),
                  "frame %.2f ms\ngame time %.1f s\ndraw calls %d\ninstances %d\nobjects %zu",
                  frameSeconds * 1000.0, engine.time().realTime, stats.drawCalls, stats.instances,
                  engine.hasScene() ? engine.scene().objects().size() : std::size_t{0});
    return text;
}

// The window's events as the steps take them: the pacer hands each step at most one press or
// release per finger, so that a quick tap or drag on a slow frame still spans several steps.
class WindowSteps final : public FrameLoop::StepInput {
  public:
    explicit WindowSteps(FrameLoop& loop) : loop_(loop) {}

    void push(const std::vector<render::InputEvent>& events) { pacer_.push(events); }
    void cancelTouches() { touches_.cancelAll(); }

    // Takes one step's share of the queue in order, so a press ahead of a focus loss is applied
    // before cancelAll ends it.
    void fill(FrameInput& input) override {
        pacer_.take(events_);
        for (const auto& event : events_) {
            switch (event.kind) {
                case render::InputKind::PointerDown:
                    touches_.pointerDown(event.finger, event.position, event.ctrl);
                    break;
                case render::InputKind::PointerMove:
                    touches_.pointerMove(event.finger, event.position);
                    break;
                case render::InputKind::PointerUp:
                    touches_.pointerUp(event.finger, event.position);
                    break;
                case render::InputKind::Wheel:
                    touches_.wheel(event.wheelDelta, event.position);
                    break;
                case render::InputKind::Key:
                    if (event.key == render::InputKey::Escape) input.back = true;
                    break;
                case render::InputKind::FocusLost:
                    touches_.cancelAll();
                    loop_.pause(true);
                    break;
                case render::InputKind::FocusGained:
                    loop_.pause(false);
                    break;
                default:  // the window's own: handled as they are polled
                    break;
            }
        }
        // Called once in each step, events or not, and after them: this is what carries a held
        // finger from Began on to Stationary.
        touches_.frame(input.touches);
    }

  private:
    FrameLoop& loop_;
    InputPacer pacer_;
    TouchTracker touches_;
    std::vector<render::InputEvent> events_;
};

}  // namespace

int runWindow(Session& session, const WindowRun& run, std::string& whyNot) {
    if (!render::displayAvailable(&whyNot)) return -1;
    render::WindowOptions options;
    options.width = run.width;
    options.height = run.height;
    auto window = render::WindowContext::create(options, whyNot);
    if (!window) return -1;
    render::Renderer renderer(*window, run.assetDir);
    session.log().line("window: " + window->description());
    // Declared before the loop, which gets its address, so that it is destroyed after the loop.
    std::optional<InputRecorder> recorder;
    if (!run.recordInput.empty()) recorder.emplace(run.recordInput, run.seed);

    FrameLoop loop(session);
    std::string noSound;
    loop.useSpeakers(render::MixerSoundOutput::open(run.assetDir / "sounds", noSound), noSound);
    if (recorder) loop.recordInto(&*recorder);

    // From here Ctrl+C no longer kills the process, so the dump, the recording and the shutdown
    // below still happen.
    std::signal(SIGINT, onQuitSignal);
    std::signal(SIGTERM, onQuitSignal);

    Engine& engine = session.engine();
    loop.setScreenSize(window->drawableSize());
    loop.useSystemWallClock();
    loop.setWallClockNow();
    loop.start(run.scene);

    render::WindowInput input;
    WindowSteps steps(loop);
    std::vector<render::InputEvent> polled;
    bool minimized = false, overlay = false, screenshotWanted = false;
    int screenshots = 0;

    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    // Times handed to the loop count from `started` on the steady clock, so a change of the
    // system's time cannot make play jump.
    const auto seconds = [&](Clock::time_point at) {
        return std::chrono::duration<double>(at - started).count();
    };
    double frameSeconds = 0;
    bool firstFrameShown = false;
    while (!engine.quitting() && !quitSignalled) {
        polled.clear();
        input.poll(*window, polled);
        bool quit = false;
        for (const auto& event : polled) {
            switch (event.kind) {
                case render::InputKind::Key:
                    if (event.key == render::InputKey::F3) overlay = !overlay;
                    if (event.key == render::InputKey::F12) screenshotWanted = true;
                    break;
                case render::InputKind::Minimized:
                    // At once, not at the next step: no step runs while the window is down.
                    steps.cancelTouches();
                    minimized = true;
                    loop.pause(true);
                    break;
                case render::InputKind::Restored:
                    minimized = false;
                    loop.pause(false);
                    break;
                case render::InputKind::FocusGained:
                    // Must be cleared here: while it is set the turn ends before advance(), and
                    // the step that should take this event and end the pause would not run.
                    minimized = false;  // the pause ends with the step that takes the event
                    break;
                case render::InputKind::Resized:
                    loop.setScreenSize(window->drawableSize());
                    break;
                case render::InputKind::Quit:
                    quit = true;
                    break;
                default:
                    break;
            }
        }
        steps.push(polled);
        if (quit) break;
        const auto now = Clock::now();
        if (minimized) {
            // Nothing to draw: sleep instead of spinning, and do not count the time as play.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            loop.holdClock(seconds(Clock::now()));
            continue;
        }
        loop.advance(seconds(now), steps);
        // When draw() returns false the rest of the turn is skipped; a wanted screenshot stays
        // wanted until a frame is drawn.
        if (!loop.draw(renderer, overlay ? overlayText(frameSeconds, engine, renderer.lastStats())
                                         : std::string()))
            continue;
        if (screenshotWanted) {
            screenshotWanted = false;
            auto file =
                session.dataDir() / ("screenshot-" + std::to_string(++screenshots) + ".png");
            if (renderer.writePng(file)) {
                session.log().note("screenshot written to " + file.string());
            } else {
                session.log().warning("cannot write the screenshot " + file.string());
            }
        }
        window->present();
        if (!firstFrameShown) {
            firstFrameShown = true;  // tests driving the window wait for this line
            session.log().note("window: first frame shown");
        }
        // Taken before the sleep below, so the overlay shows what the frame itself took, present
        // included, not the paced interval.
        frameSeconds = std::chrono::duration<double>(Clock::now() - now).count();
        // The battery saver holds the window at 30 frames a second from the frame after it is
        // switched on. Without vsync (virtual displays) the loop paces itself instead of spinning.
        if (loop.batterySaver() || window->swapInterval() == 0) {
            // The deadline counts from the start of the frame, not from here: at 30 frames a
            // second, 10 ms of work leave about 23 ms of sleep, and a frame that took over 33 ms
            // does not sleep.
            const std::chrono::duration<double> interval(loop.frameInterval());
            std::this_thread::sleep_until(now +
                                          std::chrono::duration_cast<Clock::duration>(interval));
        }
    }
    if (!run.dump.empty()) writeDump(engine, run.dump);
    if (recorder) {
        recorder->finish(loop.steps());
        session.log().note("input recorded to " + run.recordInput.string() + ": " +
                           std::to_string(loop.steps()) + " steps");
    }
    // Shutdown comes last, so that the dump above reads the engine as the last step left it.
    loop.setWallClockNow();
    session.shutdown();
    return 0;
}

}  // namespace regolith
