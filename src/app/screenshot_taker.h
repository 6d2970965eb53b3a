// Draws the current state of a headless run offscreen (EGL, no display needed) and writes it as
// a PNG. The GL context and renderer are made on the first screenshot, so runs that take none
// never touch GL.
#pragma once

#include <filesystem>
#include <memory>
#include <utility>

#include "render/offscreen_context.h"
#include "render/render_frame.h"
#include "render/renderer.h"
#include "render/scene_frame_builder.h"

namespace regolith {

class Engine;

class ScreenshotTaker {
  public:
    // `assetDir` holds the fonts the labels are drawn with.
    ScreenshotTaker(int width, int height, std::filesystem::path assetDir)
        : width_(width), height_(height), assetDir_(std::move(assetDir)) {}
    // Throws std::runtime_error saying why when no offscreen context can be had.
    void take(Engine& engine, const std::filesystem::path& file);

  private:
    int width_, height_;
    std::filesystem::path assetDir_;
    std::unique_ptr<render::OffscreenContext> context_;
    std::unique_ptr<render::Renderer> renderer_;
    render::SceneFrameBuilder builder_;
    render::RenderFrame frame_;
};

}  // namespace regolith
