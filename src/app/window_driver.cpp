#include "app/window_driver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "app/input_pacer.h"
#include "app/state_dump.h"
#include "app/touch_tracker.h"
#include "platform/sound_board.h"
#include "platform/ui_system.h"
#include "render/mixer_sound_output.h"
#include "render/renderer.h"
#include "render/scene_frame_builder.h"
#include "render/window_context.h"
#include "render/window_input.h"

namespace regolith {

namespace {

std::atomic<bool> quitSignalled{false};

void onQuitSignal(int) {
    quitSignalled = true;
}

constexpr double kLongestFrame = 0.25;  // after a stall the game steps this much, not more

void addOverlay(render::RenderFrame& frame, const std::string& text) {
    render::UiRect panel;
    panel.x = 8;
    panel.y = static_cast<float>(frame.screenHeight) * 0.55f;  // clear of the top bar of the HUD
    panel.width = 300;
    panel.height = 142;
    panel.color = Color{0.05f, 0.03f, 0.02f, 0.72f};
    panel.cornerRadius = 10;
    frame.ui.emplace_back(panel);
    render::UiText line;
    line.x = 20;
    line.y = panel.y;
    line.width = 280;
    line.height = 134;
    line.runs = {TextRun{text, std::nullopt}};
    line.color = Color{1, 0.92f, 0.8f, 1};
    line.pixelSize = 18;
    line.verticalAlign = render::VerticalAlign::Middle;
    frame.ui.emplace_back(std::move(line));
}

std::string overlayText(double frameSeconds, const Engine& engine, const render::DrawStats& stats) {
    char text[256];
    std::snprintf(text, sizeof(text),
                  "frame %.2f ms\ngame time %.1f s\ndraw calls %d\ninstances %d\nobjects %zu",
                  frameSeconds * 1000.0, engine.time().realTime, stats.drawCalls, stats.instances,
                  engine.hasScene() ? engine.scene().objects().size() : std::size_t{0});
    return text;
}

}  // namespace

int runWindow(Session& session, const WindowRun& run, std::string& whyNot) {
    if (!render::displayAvailable(&whyNot)) return -1;
    render::WindowOptions options;
    options.width = run.width;
    options.height = run.height;
    auto window = render::WindowContext::create(options, whyNot);
    if (!window) return -1;
    render::Renderer renderer(*window, REGOLITH_ASSET_DIR);
    session.log().line("window: " + window->description());
    std::string noSound;
    auto speakers = render::MixerSoundOutput::open(REGOLITH_ASSET_DIR "/sounds", noSound);
    if (speakers)
        SoundBoard::setOutput(speakers.get());
    else
        session.log().note("sound: " + noSound + "; playing silent");
    // The board lets go of the speakers before they close, however this function is left.
    struct Detach {
        ~Detach() { SoundBoard::setOutput(nullptr); }
    } detachSpeakers;

    std::signal(SIGINT, onQuitSignal);
    std::signal(SIGTERM, onQuitSignal);

    Engine& engine = session.engine();
    UiSystem* ui = engine.findStage<UiSystem>();
    auto size = window->drawableSize();
    if (ui) ui->setScreenSize(Vec2(size));
    engine.start(run.scene);

    render::WindowInput input;
    render::SceneFrameBuilder builder;
    render::RenderFrame frame;
    TouchTracker touches;
    std::vector<render::InputEvent> polled, events;
    InputPacer pacer;
    FrameInput frameInput;
    bool paused = false, minimized = false, overlay = false, screenshotWanted = false;
    int screenshots = 0;
    auto setPaused = [&](bool pause) {
        if (pause == paused) return;
        paused = pause;
        engine.pause(pause);
    };

    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    auto last = started;
    double frameSeconds = 0;
    bool firstFrameShown = false;
    while (!engine.quitting() && !quitSignalled) {
        polled.clear();
        input.poll(*window, polled);
        pacer.push(polled);
        pacer.take(events);
        frameInput.back = false;
        bool quit = false;
        for (const auto& event : events) {
            switch (event.kind) {
                case render::InputKind::PointerDown:
                    touches.pointerDown(event.finger, event.position, event.ctrl);
                    break;
                case render::InputKind::PointerMove:
                    touches.pointerMove(event.finger, event.position);
                    break;
                case render::InputKind::PointerUp:
                    touches.pointerUp(event.finger, event.position);
                    break;
                case render::InputKind::Wheel:
                    touches.wheel(event.wheelDelta, event.position);
                    break;
                case render::InputKind::Key:
                    if (event.key == render::InputKey::F3) overlay = !overlay;
                    if (event.key == render::InputKey::F12) screenshotWanted = true;
                    if (event.key == render::InputKey::Escape) frameInput.back = true;
                    break;
                case render::InputKind::FocusLost:
                    touches.cancelAll();
                    setPaused(true);
                    break;
                case render::InputKind::Minimized:
                    touches.cancelAll();
                    minimized = true;
                    setPaused(true);
                    break;
                case render::InputKind::FocusGained:
                case render::InputKind::Restored:
                    minimized = false;
                    setPaused(false);
                    break;
                case render::InputKind::Resized:
                    size = window->drawableSize();
                    if (ui) ui->setScreenSize(Vec2(size));
                    break;
                case render::InputKind::Quit:
                    quit = true;
                    break;
            }
        }
        if (quit) break;
        auto now = Clock::now();
        if (minimized) {
            // Nothing to draw: sleep instead of spinning, and do not count the time as a frame.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = Clock::now();
            continue;
        }
        double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        frameInput.deltaTime = static_cast<float>(std::clamp(elapsed, 0.0, kLongestFrame));
        frameInput.realTime = std::chrono::duration<double>(now - started).count();
        touches.frame(frameInput.touches);
        engine.runFrame(frameInput);
        if (!engine.hasScene()) continue;

        builder.build(engine.scene(), *ui, size, frame);
        if (overlay) addOverlay(frame, overlayText(frameSeconds, engine, renderer.lastStats()));
        renderer.draw(frame);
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
        frameSeconds = std::chrono::duration<double>(Clock::now() - now).count();
        // The settings panel's battery saver holds the window at 30 frames a second, from the
        // frame after it is switched on. Without vsync (virtual displays) the loop paces itself
        // instead of spinning.
        if (session.settings().getInt("batterySaver") != 0) {
            std::this_thread::sleep_until(now + std::chrono::microseconds(33333));
        } else if (window->swapInterval() == 0) {
            std::this_thread::sleep_until(now + std::chrono::microseconds(16667));
        }
    }
    if (!run.dump.empty()) writeDump(engine, run.dump);
    session.shutdown();
    return 0;
}

}  // namespace regolith
