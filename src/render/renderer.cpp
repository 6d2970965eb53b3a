// The frame's order of work: CPU preparation of every pass (which also packs new glyphs),
// one atlas upload, then the cameras, then the UI.
#include "render/renderer.h"

#include "render/camera_state.h"
#include "render/png_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace regolith::render {

Renderer::Renderer(GlContext& context, const std::filesystem::path& assetDir)
    : context_(context),
      gl_(context.gl()),
      fonts_(assetDir),
      quads_(gl_),
      meshes_(gl_),
      particles_(gl_),
      labels_(gl_, fonts_, atlas_, quads_),
      ui_(gl_, fonts_, atlas_, quads_) {}

Renderer::~Renderer() {
    atlas_.releaseTexture(gl_);
}

DrawStats Renderer::draw(const RenderFrame& frame) {
    stats_ = {};
    atlas_.beginFrame();
    meshes_.prepare(frame.meshes);
    particles_.prepare(frame.particles);
    labels_.prepare(frame.labels);
    ui_.prepare(frame.ui);
    atlas_.upload(gl_);
    labels_.upload();
    ui_.upload();

    gl_.BindFramebuffer(GL_FRAMEBUFFER, context_.drawFramebuffer());
    gl_.Viewport(0, 0, frame.screenWidth, frame.screenHeight);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.DepthMask(GL_TRUE);
    gl_.ClearColor(frame.skyColor.r, frame.skyColor.g, frame.skyColor.b, 1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    cameraOrder_.clear();
    for (const CameraView& camera : frame.cameras) cameraOrder_.push_back(&camera);
    std::stable_sort(cameraOrder_.begin(), cameraOrder_.end(),
                     [](const CameraView* a, const CameraView* b) { return a->depth < b->depth; });
    for (const CameraView* camera : cameraOrder_) drawCamera(*camera, frame);

    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Viewport(0, 0, frame.screenWidth, frame.screenHeight);
    ui_.draw(frame.screenWidth, frame.screenHeight, stats_);
    return stats_;
}

void Renderer::drawCamera(const CameraView& camera, const RenderFrame& frame) {
    PixelRect viewport = camera.viewport;
    if (viewport.width <= 0 || viewport.height <= 0)
        viewport = {0, 0, frame.screenWidth, frame.screenHeight};
    gl_.Viewport(viewport.x, viewport.y, viewport.width, viewport.height);
    gl_.Scissor(viewport.x, viewport.y, viewport.width, viewport.height);
    gl_.Enable(GL_SCISSOR_TEST);
    if (camera.clear == CameraClear::SkyColor)
        gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    else if (camera.clear == CameraClear::DepthOnly)
        gl_.Clear(GL_DEPTH_BUFFER_BIT);

    const CameraState state = CameraState::of(camera);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    gl_.FrontFace(state.frontFace);
    meshes_.drawOpaque(state, frame, stats_);
    meshes_.drawBlended(state, frame, stats_);
    particles_.draw(state, frame, stats_);
    labels_.draw(state, frame, stats_);
}

std::vector<std::uint8_t> Renderer::readPixels() {
    const glm::ivec2 size = context_.drawableSize();
    const auto rowBytes = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(size.y));
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, context_.readFramebuffer());
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl_.BindFramebuffer(GL_FRAMEBUFFER, context_.drawFramebuffer());
    // GL reads bottom row first.
    std::vector<std::uint8_t> row(rowBytes);
    for (int top = 0, bottom = size.y - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(top) * rowBytes;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(bottom) * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    return pixels;
}

bool Renderer::writePng(const std::filesystem::path& path) {
    const glm::ivec2 size = context_.drawableSize();
    return writePngFile(path, size.x, size.y, readPixels());
}

Vec2 Renderer::measureText(std::string_view text, float pixelSize, bool bold, float wrapWidth) {
    // The UI lays text out at whole pixel sizes; measure at the same size.
    const float wholePixels = std::max(1.0f, std::round(pixelSize));
    return measureLayout_.measure(fonts_.face(bold), text, wholePixels, wrapWidth);
}

}  // namespace regolith::render
