/*
 * Turns uneven shown-frame times into whole fixed steps. advance() adds the time since the last
 * shown frame to accumulated_ and calls step() while a step's worth is there; step() stamps the
 * input from the step counter, records it, refreshes the wall clock and runs one engine frame. A
 * recorder has to be set before start(), and it is told of each step and pause before the engine
 * acts on it. draw() builds its picture from the state the last step left, so it can be called
 * more or less often than steps run.
 */
#include "app/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/input_recorder.h"
#include "economy/settings_panel.h"
#include "platform/sound_board.h"
#include "platform/ui_system.h"

namespace regolith {

namespace {

// A display's frames are never exactly a whole number of steps apart (a 59.94 Hz screen, a frame
// that woke late): without rounding them to it, a frame now and then would run no step and the
// next two, and steady motion would stutter. The game clock drifts from the wall clock by at most
// this much a frame.
constexpr double kSnapSeconds = 0.0005;

void addOverlay(render::RenderFrame& frame, std::string_view text) {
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
    line.runs = {TextRun{std::string(text), std::nullopt}};
    line.color = Color{1, 0.92f, 0.8f, 1};
    line.pixelSize = 18;
    line.verticalAlign = render::VerticalAlign::Middle;
    frame.ui.emplace_back(std::move(line));
}

}  // namespace

// accumulated_ starts at one whole step, so the first advance(), which measures no elapsed time,
// still runs exactly one. ui_ is null when the engine has no such stage; setScreenSize() and
// draw() both check for that.
FrameLoop::FrameLoop(Session& session, double step)
    : session_(session),
      ui_(session.engine().findStage<UiSystem>()),
      step_(step),
      accumulated_(step) {}

FrameLoop::~FrameLoop() {
    if (speakers_) SoundBoard::setOutput(nullptr);
}

std::string FrameLoop::startScene(const SceneCatalog& catalog, std::string_view wanted) {
    if (!wanted.empty()) return std::string(wanted);
    return catalog.contains("Velkor") ? "Velkor" : "Demo";
}

std::string FrameLoop::start(std::string_view wanted) {
    Engine& engine = session_.engine();
    std::string scene = startScene(engine.catalog(), wanted);
    if (recorder_) recorder_->begin(scene, step_, session_.settings());
    engine.start(scene);
    return scene;
}

// The board lets go of the old output before the assignment destroys it, so it never points at a
// dead object.
void FrameLoop::useSpeakers(std::unique_ptr<SoundOutput> speakers, std::string_view whyNot) {
    if (speakers_) SoundBoard::setOutput(nullptr);
    speakers_ = std::move(speakers);
    if (speakers_)
        SoundBoard::setOutput(speakers_.get());
    else
        session_.log().note("sound: " + std::string(whyNot) + "; playing silent");
}

int FrameLoop::advance(double nowSeconds, StepInput& input) {
    if (!clockStarted_) {
        clockStarted_ = true;
        lastSeconds_ = nowSeconds;
    }
    // A clock that runs backwards counts as no time, and a 2 s stall counts as 0.25 s, which is 15
    // steps of 1/60 s.
    double elapsed = std::clamp(nowSeconds - lastSeconds_, 0.0, kLongestFrame);
    lastSeconds_ = nowSeconds;
    // With 1/60 s steps, a 16.68 ms frame is within 0.5 ms of one step and becomes exactly one. A
    // 6.94 ms frame rounds to zero steps and is added as it is.
    const double wholeSteps = std::round(elapsed / step_);
    if (wholeSteps >= 1 && std::abs(elapsed - wholeSteps * step_) < kSnapSeconds)
        elapsed = wholeSteps * step_;
    accumulated_ += elapsed;
    Engine& engine = session_.engine();
    int ran = 0;
    // The margin keeps sums of steps that should be whole from losing one to rounding.
    while (accumulated_ >= step_ * (1 - 1e-9) && !engine.quitting()) {
        // The loop's margin admits a sum slightly below one step, so the subtraction could
        // otherwise go just under zero.
        accumulated_ = std::max(accumulated_ - step_, 0.0);
        input_.touches.clear();
        input_.back = false;
        input.fill(input_);
        step(input_);
        ++ran;
    }
    return ran;
}

void FrameLoop::step(FrameInput& input) {
    input.deltaTime = static_cast<float>(step_);
    // Read before the counter rises, so the first step has time 0 while the recorder knows it as
    // step 1. Multiplying instead of adding up keeps rounding errors from growing over a long run.
    input.realTime = static_cast<double>(steps_) * step_;
    ++steps_;
    if (recorder_) recorder_->step(steps_, input);
    setWallClockNow();
    session_.engine().runFrame(input);
}

void FrameLoop::pause(bool paused) {
    // Front ends may report the same state twice; just the changes reach the recorder and the
    // engine.
    if (paused == paused_) return;
    paused_ = paused;
    if (recorder_) recorder_->pause(steps_ + 1, paused);
    setWallClockNow();
    session_.engine().pause(paused);
}

void FrameLoop::moveWallClock(double seconds) {
    Engine& engine = session_.engine();
    engine.setWallClock(engine.wallClock() + seconds);
}

void FrameLoop::setWallClockNow() {
    if (!systemWallClock_) return;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    session_.engine().setWallClock(std::chrono::duration<double>(sinceEpoch).count());
}

void FrameLoop::setScreenSize(glm::ivec2 size) {
    // A size set before the first step is the starting size, not a resize, and the warning is
    // given once.
    if (recorder_ && steps_ > 0 && size != screenSize_ && !resizeReported_) {
        resizeReported_ = true;
        session_.log().warning(
            "input recording: the window was resized; a headless replay keeps the size it "
            "started at");
    }
    screenSize_ = size;
    if (ui_) ui_->setScreenSize(Vec2(size));
}

bool FrameLoop::batterySaver() {
    const StoredSettings& settings = session_.settings();
    // settingsSeen_ starts at the largest 64-bit value, so a change count of 0 still leads to a
    // first read.
    if (settings.changes() != settingsSeen_) {
        settingsSeen_ = settings.changes();
        batterySaver_ = settings.getInt(SettingsPanel::kBatterySaverKey) != 0;
    }
    return batterySaver_;
}

bool FrameLoop::draw(render::Renderer& renderer, std::string_view overlay) {
    Engine& engine = session_.engine();
    if (!engine.hasScene() || !ui_) return false;
    builder_.build(engine.scene(), *ui_, screenSize_, frame_);
    if (!overlay.empty()) addOverlay(frame_, overlay);
    renderer.draw(frame_);
    return true;
}

}  // namespace regolith
