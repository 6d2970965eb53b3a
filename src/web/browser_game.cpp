#include "web/browser_game.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "app/scene_reader.h"
#include "feedback/progress_notice.h"
#include "platform/camera.h"
#include "platform/player_options.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui_element.h"
#include "platform/ui_system.h"
#include "platform/ui_widget.h"
#include "progress/player_progress.h"
#include "web/settings_file.h"
#include "web/web_audio_output.h"
#include "web/web_storage.h"

extern "C" void regolith_show_notice(const char* text);
extern "C" int regolith_prefers_reduced_motion();

namespace regolith::web {

namespace {

constexpr const char* kAssets = "/assets";
constexpr long kUntimedFrames = 30;

// Turns the reason text into an exception. It runs in the constructor's initializer list, and
// canvas_ is declared first, so a failure here comes before the session is built.
std::unique_ptr<CanvasContext> openCanvas(const std::string& selector) {
    std::string whyNot;
    auto canvas = CanvasContext::create(selector, whyNot);
    if (!canvas) throw std::runtime_error(whyNot);
    return canvas;
}

// JSON has no NaN nor infinity: the probe would write what no page can read.
double finiteOr0(double value) {
    return std::isfinite(value) ? value : 0.0;
}

SessionConfig browserSession() {
    // Before the session opens the store: a damaged store kept aside as it opens must reach the
    // browser's storage too, or every later load would find it again.
    onSettingsWritten(persistDataFolder);
    SessionConfig config;
    config.dataDir = kDataFolder;
    // Another tab of the game holds the progress: this one plays from it and does not save.
    if (progressHeldByAnotherTab()) config.heldBy = "in another tab";
    config.sceneFolder = std::string(kAssets) + "/scenes";
    config.canQuit = false;  // the page is closed by its player
    return config;
}

}  // namespace

BrowserGame::BrowserGame(const std::string& canvasSelector)
    : canvas_(openCanvas(canvasSelector)), session_(browserSession()) {
    renderer_ = std::make_unique<render::Renderer>(*canvas_, kAssets);
    session_.log().line("window: " + canvas_->description());
    loop_ = std::make_unique<FrameLoop>(session_);
    std::string noSound;
    loop_->useSpeakers(WebAudioOutput::open(std::string(kAssets) + "/sounds", noSound), noSound);

    loop_->setScreenSize(canvas_->drawableSize());
    BrowserInput::Handlers handlers;
    handlers.visibility = [this](bool hidden) { pageVisibility(hidden); };
    handlers.resized = [this] {
        if (canvas_->fitToPage()) loop_->setScreenSize(canvas_->drawableSize());
    };
    input_ = std::make_unique<BrowserInput>(*canvas_, touches_, std::move(handlers));
    if (regolith_prefers_reduced_motion())
        PlayerOptions::preferReducedMotion(session_.engine().settings());
    loop_->useSystemWallClock();
    loop_->setWallClockNow();
    loop_->start();
    showWarnings();
}

BrowserGame::~BrowserGame() {
    input_.reset();
    loop_->setWallClockNow();
    loop_.reset();  // the speakers go quiet before the quit steps
    session_.shutdown();
}

void BrowserGame::pageVisibility(bool hidden) {
    // Pausing saves; the copy to the browser's storage follows the write.
    loop_->pause(hidden);
    loop_->holdClock(emscripten_get_now() / 1000.0);
}

// The page shows what the game shows on its progress notice, in the same words.
void BrowserGame::showWarnings() {
    const auto& notices = session_.settings().notices();
    for (; warningsShown_ < notices.size(); ++warningsShown_)
        regolith_show_notice(ProgressNotice::textFor(notices[warningsShown_]).c_str());
}

void BrowserGame::frame() {
    Engine& engine = session_.engine();
    if (loop_->paused() || engine.quitting()) return;
    const bool slow = loop_->batterySaver();
    if (slow != slow_) {
        slow_ = slow;
        // Every other animation frame: the loop runs two steps in each.
        emscripten_set_main_loop_timing(EM_TIMING_RAF, slow ? 2 : 1);
    }
    const double now = emscripten_get_now();
    loop_->advance(now / 1000.0, *this);
    const double stepped = emscripten_get_now();
    showWarnings();
    if (!loop_->draw(*renderer_)) return;
    ++frames_;
    timeFrame(engine.scene().name(), now, stepped);
    if (firstFrameMs_ < 0) firstFrameMs_ = emscripten_get_now();
}

// Frames 1 to 29 of a scene are left out. Frame 30 clears the totals and is itself the first one
// counted, so until then the figures are still those of the scene before.
void BrowserGame::timeFrame(const std::string& scene, double began, double stepped) {
    if (scene != timedScene_) {
        timedScene_ = scene;
        sceneFrames_ = 0;
    }
    // The first frames of a scene build it and warm it up; the figures are for the frames after.
    if (++sceneFrames_ == kUntimedFrames) {
        stepMsTotal_ = drawMsTotal_ = 0;
        timedFrames_ = 0;
        timingSince_ = began;
    }
    if (sceneFrames_ < kUntimedFrames) return;
    stepMsTotal_ += stepped - began;
    drawMsTotal_ += emscripten_get_now() - stepped;
    ++timedFrames_;
}

double BrowserGame::timeSteps(int frames) {
    FrameInput input;
    const double began = emscripten_get_now();
    for (int i = 0; i < frames; ++i) loop_->step(input);
    // The steps were play: the next animation frame does not run them again.
    loop_->holdClock(emscripten_get_now() / 1000.0);
    return frames > 0 ? (emscripten_get_now() - began) / frames : 0.0;
}

std::string BrowserGame::probe() {
    Engine& engine = session_.engine();
    std::string scene = "(none)";
    double cameraHeight = 0;
    if (engine.hasScene()) {
        scene = engine.scene().name();
        if (const Camera* camera = Camera::main(engine.scene()))
            cameraHeight = camera->object().position().y;
    }
    const glm::ivec2 size = canvas_->drawableSize();
    // The money on the screen; "score" is the money as last saved.
    const PlayerProgress* progress = PlayerProgress::findIn(engine);
    const double liveScore = progress ? progress->money : 0.0;
    char text[512];
    std::snprintf(
        text, sizeof text,
        "{\"frames\":%ld,\"scene\":\"%s\",\"score\":%.3f,\"liveScore\":%.3f,\"cameraHeight\":%.4f,"
        "\"width\":%d,\"height\":%d,\"firstFrameMs\":%.1f,\"timedFrames\":%ld,"
        "\"stepMs\":%.3f,\"drawMs\":%.3f,\"framesPerSecond\":%.1f,"
        "\"paused\":%s,\"reduceMotion\":%d,\"steps\":%ld,\"softwareRasteriser\":%s}",
        frames_, scene.c_str(), finiteOr0(session_.settings().getFloat("score")),
        finiteOr0(liveScore), cameraHeight, size.x, size.y, firstFrameMs_, timedFrames_,
        timedFrames_ ? stepMsTotal_ / timedFrames_ : 0.0,
        timedFrames_ ? drawMsTotal_ / timedFrames_ : 0.0,
        timedFrames_ ? timedFrames_ * 1000.0 / (emscripten_get_now() - timingSince_) : 0.0,
        loop_->paused() ? "true" : "false",
        session_.settings().getInt(PlayerOptions::kReduceMotionKey), loop_->steps(),
        canvas_->softwareRasterised() ? "true" : "false");
    return text;
}

std::string BrowserGame::widgetAt(const std::string& path) {
    Engine& engine = session_.engine();
    const UiSystem* ui = engine.findStage<UiSystem>();
    const SceneObject* object = SceneReader(engine).find(path);
    if (!ui || !object) return "{}";
    std::string found = "{}";
    // When several elements belong to the object, the last one visited supplies the answer.
    ui->forEachElement(engine.scene(), [&](const UiElement& element) {
        if (element.object != object) return;
        const Vec2 center = element.rect.center();
        const glm::dvec2 origin = canvas_->pageOrigin(), size = canvas_->pageSize();
        const glm::ivec2 pixels = canvas_->drawableSize();
        const double x = origin.x + center.x * size.x / pixels.x;
        // Flips y, since the UI counts up from the bottom and the page down from the top. On a
        // canvas 800 pixels high shown at 400 CSS pixels, a centre at y 200 lies 600 * 400 / 800 =
        // 300 below the canvas's top.
        const double y = origin.y + (pixels.y - center.y) * size.y / pixels.y;
        const bool touchable = element.widget && element.widget->interactable();
        char text[128];
        std::snprintf(text, sizeof text, "{\"x\":%.1f,\"y\":%.1f,\"touchable\":%s}", x, y,
                      touchable ? "true" : "false");
        found = text;
    });
    return found;
}

}  // namespace regolith::web
