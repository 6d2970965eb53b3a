/*
 * Builds one render frame from the engine's scene and UI stage, draws it offscreen and saves the
 * pixels, reusing the same context, renderer and frame object from one shot to the next.
 */
#include "app/screenshot_taker.h"

#include <stdexcept>

#include "platform/engine.h"
#include "platform/ui_system.h"

namespace regolith {

void ScreenshotTaker::take(Engine& engine, const std::filesystem::path& file) {
    if (!context_) {
        std::string whyNot;
        render::OffscreenOptions options;
        options.width = width_;
        options.height = height_;
        options.samples = 4;
        context_ = render::OffscreenContext::create(options, whyNot);
        if (!context_) throw std::runtime_error("cannot render offscreen: " + whyNot);
        renderer_ = std::make_unique<render::Renderer>(*context_, assetDir_);
    }
    UiSystem* ui = engine.findStage<UiSystem>();
    if (!ui) throw std::logic_error("the engine has no UI stage to draw");
    // The stage gets the picture's size before the frame is built from it, so both work with the
    // same width and height.
    ui->setScreenSize(Vec2(width_, height_));
    builder_.build(engine.scene(), *ui, {width_, height_}, frame_);
    renderer_->draw(frame_);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    if (!renderer_->writePng(file)) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace regolith
