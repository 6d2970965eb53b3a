#include "web/browser_game.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "app/scene_reader.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui_element.h"
#include "platform/ui_system.h"
#include "platform/ui_widget.h"
#include "web/settings_file.h"
#include "web/web_audio_output.h"
#include "web/web_storage.h"

extern "C" void regolith_show_notice(const char* text);

namespace regolith::web {

namespace {

constexpr const char* kAssets = "/assets";
constexpr long kUntimedFrames = 30;

std::unique_ptr<CanvasContext> openCanvas(const std::string& selector) {
    std::string whyNot;
    auto canvas = CanvasContext::create(selector, whyNot);
    if (!canvas) throw std::runtime_error(whyNot);
    return canvas;
}

SessionConfig browserSession() {
    SessionConfig config;
    config.dataDir = kDataFolder;
    config.sceneFolder = std::string(kAssets) + "/scenes";
    config.canQuit = false;  // the page is closed by its player
    return config;
}

}  // namespace

BrowserGame::BrowserGame(const std::string& canvasSelector)
    : canvas_(openCanvas(canvasSelector)), session_(browserSession()) {
    onSettingsWritten(persistDataFolder);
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

void BrowserGame::showWarnings() {
    const auto& lines = session_.log().lines();
    for (; warningsShown_ < lines.size(); ++warningsShown_) {
        const std::string& line = lines[warningsShown_];
        if (line.rfind("warning: settings", 0) == 0) regolith_show_notice(line.c_str() + 9);
    }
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
    const double liveScore = SceneReader(engine).number("HUD/ScorePanel", "UIScript", "score");
    char text[512];
    std::snprintf(
        text, sizeof text,
        "{\"frames\":%ld,\"scene\":\"%s\",\"score\":%.3f,\"liveScore\":%.3f,\"cameraHeight\":%.4f,"
        "\"width\":%d,\"height\":%d,\"firstFrameMs\":%.1f,\"timedFrames\":%ld,"
        "\"stepMs\":%.3f,\"drawMs\":%.3f,\"framesPerSecond\":%.1f,"
        "\"paused\":%s,\"steps\":%ld}",
        frames_, scene.c_str(), static_cast<double>(session_.settings().getFloat("score")),
        std::isfinite(liveScore) ? liveScore : 0.0, cameraHeight, size.x, size.y, firstFrameMs_,
        timedFrames_, timedFrames_ ? stepMsTotal_ / timedFrames_ : 0.0,
        timedFrames_ ? drawMsTotal_ / timedFrames_ : 0.0,
        timedFrames_ ? timedFrames_ * 1000.0 / (emscripten_get_now() - timingSince_) : 0.0,
        loop_->paused() ? "true" : "false", loop_->steps());
    return text;
}

std::string BrowserGame::widgetAt(const std::string& path) {
    Engine& engine = session_.engine();
    const UiSystem* ui = engine.findStage<UiSystem>();
    const SceneObject* object = SceneReader(engine).find(path);
    if (!ui || !object) return "{}";
    std::string found = "{}";
    ui->forEachElement(engine.scene(), [&](const UiElement& element) {
        if (element.object != object) return;
        const Vec2 center = element.rect.center();
        const glm::dvec2 origin = canvas_->pageOrigin(), size = canvas_->pageSize();
        const glm::ivec2 pixels = canvas_->drawableSize();
        const double x = origin.x + center.x * size.x / pixels.x;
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
