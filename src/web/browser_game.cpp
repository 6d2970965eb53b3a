#include "web/browser_game.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "app/scene_reader.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/sound_board.h"
#include "platform/ui_element.h"
#include "platform/ui_system.h"
#include "platform/ui_widget.h"
#include "progress/player_progress.h"
#include "web/settings_file.h"
#include "web/web_storage.h"

extern "C" void regolith_show_notice(const char* text);

namespace regolith::web {

namespace {

constexpr double kLongestFrame = 0.25;  // after a stall (a hidden page) the game steps this much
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
    std::string noSound;
    speakers_ = WebAudioOutput::open(std::string(kAssets) + "/sounds", noSound);
    if (speakers_)
        SoundBoard::setOutput(speakers_.get());
    else
        session_.log().line("sound: " + noSound + "; playing silent");

    Engine& engine = session_.engine();
    UiSystem* ui = engine.findStage<UiSystem>();
    if (ui) ui->setScreenSize(Vec2(canvas_->drawableSize()));
    BrowserInput::Handlers handlers;
    handlers.visibility = [this](bool hidden) { pageVisibility(hidden); };
    handlers.resized = [this, ui] {
        if (canvas_->fitToPage() && ui) ui->setScreenSize(Vec2(canvas_->drawableSize()));
    };
    input_ = std::make_unique<BrowserInput>(*canvas_, touches_, std::move(handlers));
    engine.start(engine.catalog().contains("Velkor") ? "Velkor" : "Demo");
    showWarnings();
    startedMs_ = lastMs_ = emscripten_get_now();
}

BrowserGame::~BrowserGame() {
    input_.reset();
    SoundBoard::setOutput(nullptr);
    session_.shutdown();
}

void BrowserGame::pageVisibility(bool hidden) {
    if (hidden == paused_) return;
    paused_ = hidden;
    // Pausing saves; the copy to the browser's storage follows the write.
    session_.engine().pause(hidden);
    lastMs_ = emscripten_get_now();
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
    if (paused_ || engine.quitting()) return;
    const bool slow = session_.settings().getInt("batterySaver") != 0;
    if (slow != slow_) {
        slow_ = slow;
        emscripten_set_main_loop_timing(EM_TIMING_RAF, slow ? 2 : 1);
    }
    const double now = emscripten_get_now();
    frameInput_.deltaTime =
        static_cast<float>(std::clamp((now - lastMs_) / 1000.0, 0.0, kLongestFrame));
    frameInput_.realTime = (now - startedMs_) / 1000.0;
    lastMs_ = now;
    touches_.frame(frameInput_.touches);
    engine.runFrame(frameInput_);
    const double stepped = emscripten_get_now();
    showWarnings();
    if (!engine.hasScene()) return;
    UiSystem* ui = engine.findStage<UiSystem>();
    builder_.build(engine.scene(), *ui, canvas_->drawableSize(), renderFrame_);
    renderer_->draw(renderFrame_);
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
    Engine& engine = session_.engine();
    FrameInput input;
    input.deltaTime = 1.0f / 60.0f;
    input.realTime = frameInput_.realTime;
    const double began = emscripten_get_now();
    for (int i = 0; i < frames; ++i) {
        input.realTime += input.deltaTime;
        engine.runFrame(input);
    }
    frameInput_.realTime = input.realTime;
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
        "\"paused\":%s}",
        frames_, scene.c_str(), static_cast<double>(session_.settings().getFloat("score")),
        std::isfinite(liveScore) ? liveScore : 0.0, cameraHeight, size.x, size.y, firstFrameMs_,
        timedFrames_, timedFrames_ ? stepMsTotal_ / timedFrames_ : 0.0,
        timedFrames_ ? drawMsTotal_ / timedFrames_ : 0.0,
        timedFrames_ ? timedFrames_ * 1000.0 / (emscripten_get_now() - timingSince_) : 0.0,
        paused_ ? "true" : "false");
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
