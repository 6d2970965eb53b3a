// Draws a RenderFrame with the GL context it was given: each camera in depth order (meshes
// lit and fogged, blended meshes, particles, world labels), then the UI over the whole screen.
// Also reads the result back, writes screenshots and measures text for the caller's layout.
#pragma once

#include "render/gl_context.h"
#include "render/render_frame.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace regolith::render {

class Renderer {
  public:
    // Reads fonts from <assetDir>/fonts/ and builds shaders and meshes; throws
    // std::runtime_error saying what is missing or what the driver refused. The context must
    // outlive the renderer.
    Renderer(GlContext& context, const std::filesystem::path& assetDir);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    DrawStats draw(const RenderFrame& frame);
    const DrawStats& lastStats() const { return stats_; }

    // The last frame as RGBA bytes, rows top first, at the context's drawable size. In a window
    // read before present().
    std::vector<std::uint8_t> readPixels();
    bool writePng(const std::filesystem::path& path);

    // Width of the widest line and height of the block, as UiText would lay it out.
    Vec2 measureText(std::string_view text, float pixelSize, bool bold = false,
                     float wrapWidth = 0);

    // GL's error flag, cleared by reading: 0 when every call since the last read was accepted.
    unsigned takeGlError();

  private:
    struct Passes;  // the GL objects, kept out of this header
    void drawCamera(const CameraView& camera, const RenderFrame& frame);

    GlContext& context_;
    std::unique_ptr<Passes> passes_;
    std::vector<const CameraView*> cameraOrder_;
    DrawStats stats_;
};

}  // namespace regolith::render
