// The game in a browser page: one session on the data folder in the browser's storage, on the
// shared frame loop (app/frame_loop.h) shown once per animation frame, with the page's touches,
// visibility and size. A hidden page pauses the game, which saves, and its progress is copied to
// the browser's storage.
#pragma once

#include <memory>
#include <string>

#include "app/frame_loop.h"
#include "app/session.h"
#include "app/touch_tracker.h"
#include "render/renderer.h"
#include "web/browser_input.h"
#include "web/canvas_context.h"

namespace regolith::web {

class BrowserGame final : private FrameLoop::StepInput {
  public:
    // Throws std::runtime_error saying why when the page cannot run the game (no WebGL2).
    explicit BrowserGame(const std::string& canvasSelector);
    ~BrowserGame();
    BrowserGame(const BrowserGame&) = delete;
    BrowserGame& operator=(const BrowserGame&) = delete;

    void frame();
    // What the page's tests read: frames drawn, the scene, money, the main camera's height.
    std::string probe();
    // Where the player would touch the object's widget, in page (CSS) pixels, and whether it
    // takes touches now; "{}" when the scene has no such object.
    std::string widgetAt(const std::string& path);
    // Runs `frames` engine steps of 1/60 s at once, without drawing, and returns the mean
    // milliseconds of one: the engine's cost in this browser, beside the native headless run's.
    double timeSteps(int frames);

  private:
    // The page's touches arrive between animation frames: they go to the first step after them.
    void fill(FrameInput& input) override { touches_.frame(input.touches); }
    void pageVisibility(bool hidden);
    void showWarnings();
    void timeFrame(const std::string& scene, double began, double stepped);

    std::unique_ptr<CanvasContext> canvas_;
    Session session_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<FrameLoop> loop_;
    TouchTracker touches_;
    std::unique_ptr<BrowserInput> input_;
    double firstFrameMs_ = -1;  // since the page began loading
    // Engine steps and drawing in the present scene after its first frames, for the figures.
    std::string timedScene_;
    long sceneFrames_ = 0;
    double timingSince_ = 0;
    double stepMsTotal_ = 0;
    double drawMsTotal_ = 0;
    long timedFrames_ = 0;
    long frames_ = 0;
    std::size_t warningsShown_ = 0;
    bool slow_ = false;  // the battery saver's 30 frames a second
};

}  // namespace regolith::web
