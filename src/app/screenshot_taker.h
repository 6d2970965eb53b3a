// Draws the current state of a headless run offscreen (EGL, no display needed) and writes it as
// a PNG. The GL context and renderer are made on the first screenshot, so runs that take none
// never touch GL.
#pragma once

#include <filesystem>
#include <memory>

#include "render/offscreen_context.h"
#include "render/render_frame.h"
#include "render/renderer.h"
#include "render/scene_frame_builder.h"

namespace regolith {

class Engine;

class ScreenshotTaker {
  public:
    ScreenshotTaker(int width, int height) : width_(width), height_(height) {}
    // Throws std::runtime_error saying why when no offscreen context can be had.
    void take(Engine& engine, const std::filesystem::path& file);

  private:
    int width_, height_;
    std::unique_ptr<render::OffscreenContext> context_;
    std::unique_ptr<render::Renderer> renderer_;
    render::SceneFrameBuilder builder_;
    render::RenderFrame frame_;
};

}  // namespace regolith
