// The frame's order of work: CPU preparation of every pass (which also packs new glyphs),
// one atlas upload, then the cameras, then the UI.
#include "render/renderer.h"

#include "render/camera_state.h"
#include "render/font_set.h"
#include "render/gl_api.h"
#include "render/glyph_atlas.h"
#include "render/label_pass.h"
#include "render/mesh_pass.h"
#include "render/particle_pass.h"
#include "render/png_file.h"
#include "render/quad_indices.h"
#include "render/text_layout.h"
#include "render/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace regolith::render {

// Everything drawn with, in one object. Members are built in the order they are declared, so the
// fonts, atlas and quad indices exist before the label and UI passes that are handed them, and
// they outlive those passes when the struct is torn down.
struct Renderer::Passes {
    Passes(const GlApi& glApi, const std::filesystem::path& assetDir, bool software)
        : gl(glApi),
          fonts(assetDir),
          quads(gl),
          meshes(gl, software),
          particles(gl),
          labels(gl, fonts, atlas, quads),
          ui(gl, fonts, atlas, quads) {}
    // The atlas takes the GL interface as an argument to give its texture back, so this runs in
    // the destructor body, while every member is still alive.
    ~Passes() { atlas.releaseTexture(gl); }

    const GlApi& gl;
    FontSet fonts;
    GlyphAtlas atlas;
    QuadIndices quads;
    MeshPass meshes;
    ParticlePass particles;
    LabelPass labels;
    UiPass ui;
    TextLayout measureLayout;
};

namespace {

// Passes creates GL objects in its constructor, so the context has to be current by the time its
// first argument is ready.
const GlApi& currentGl(GlContext& context) {
    context.makeCurrent();
    return context.gl();
}

}  // namespace

Renderer::Renderer(GlContext& context, const std::filesystem::path& assetDir)
    : context_(context),
      passes_(
          std::make_unique<Passes>(currentGl(context), assetDir, context.softwareRasterised())) {}

Renderer::~Renderer() {
    context_.makeCurrent();  // the passes give their GL objects back to this context
}

// Works in two stages: each pass prepares its data on the CPU, then the GPU draws. Labels and UI
// share one atlas, so both must have packed their glyphs before its single upload. The counters
// start from zero here and are added up by the passes.
DrawStats Renderer::draw(const RenderFrame& frame) {
    context_.makeCurrent();
    Passes& passes = *passes_;
    const GlApi& gl = passes.gl;
    stats_ = {};
    passes.atlas.beginFrame();
    passes.meshes.prepare(frame);
    passes.particles.prepare(frame.particles);
    passes.labels.prepare(frame.labels);
    passes.ui.prepare(frame);
    passes.atlas.upload(gl);
    passes.labels.upload();
    passes.ui.upload();

    gl.BindFramebuffer(GL_FRAMEBUFFER, context_.drawFramebuffer());
    gl.Viewport(0, 0, frame.screenWidth, frame.screenHeight);
    // A clear obeys the scissor box and the write masks, and the previous frame may have left
    // these set, so they are reset before the whole screen is cleared.
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    // This colour also serves the SkyColor clears in drawCamera, which sets none of its own.
    gl.ClearColor(frame.skyColor.r, frame.skyColor.g, frame.skyColor.b, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    cameraOrder_.clear();
    for (const CameraView& camera : frame.cameras) cameraOrder_.push_back(&camera);
    // Cameras of equal depth keep their order in the frame: depths 0, 5, 0 draw as first, third,
    // second. The pointers lead into the caller's frame and are gathered anew on each draw.
    std::stable_sort(cameraOrder_.begin(), cameraOrder_.end(),
                     [](const CameraView* a, const CameraView* b) { return a->depth < b->depth; });
    for (const CameraView* camera : cameraOrder_) drawCamera(*camera, frame);

    // drawCamera leaves its scissor box, depth test and culling on. The UI covers the whole screen
    // in list order, so all three go off and the full viewport returns.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Viewport(0, 0, frame.screenWidth, frame.screenHeight);
    passes.ui.draw(frame.screenWidth, frame.screenHeight, stats_);
    return stats_;
}

void Renderer::drawCamera(const CameraView& camera, const RenderFrame& frame) {
    const GlApi& gl = passes_->gl;
    passes_->meshes.castShadows(camera, frame, stats_);
    // Casting shadows draws into the shadow map, so the target is bound again before anything of
    // this camera is drawn.
    gl.BindFramebuffer(GL_FRAMEBUFFER, context_.drawFramebuffer());
    PixelRect viewport = camera.viewport;
    if (viewport.width <= 0 || viewport.height <= 0)
        viewport = {0, 0, frame.screenWidth, frame.screenHeight};
    gl.Viewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // The viewport does not limit a clear, the scissor box does: without it a small camera would
    // wipe the whole screen.
    gl.Scissor(viewport.x, viewport.y, viewport.width, viewport.height);
    gl.Enable(GL_SCISSOR_TEST);
    if (camera.clear == CameraClear::SkyColor)
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    else if (camera.clear == CameraClear::DepthOnly)
        gl.Clear(GL_DEPTH_BUFFER_BIT);

    const CameraState state = CameraState::of(camera);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(state.frontFace);
    // Opaque meshes go first so that their depth hides whatever blended meshes, particles and
    // labels lie behind them.
    passes_->meshes.drawOpaque(state, frame, stats_);
    passes_->meshes.drawBlended(state, frame, stats_);
    passes_->particles.draw(state, frame, stats_);
    passes_->labels.draw(state, frame, stats_);
}

std::vector<std::uint8_t> Renderer::readPixels() {
    const GlApi& gl = currentGl(context_);
    const glm::ivec2 size = context_.drawableSize();
    const auto rowBytes = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(size.y));
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, context_.readFramebuffer());
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl.BindFramebuffer(GL_FRAMEBUFFER, context_.drawFramebuffer());
    // GL reads bottom row first.
    std::vector<std::uint8_t> row(rowBytes);
    // Swaps rows from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, while row 2
    // stays; an empty image swaps nothing.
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
    return passes_->measureLayout.measure(passes_->fonts.face(bold), text, wholePixels, wrapWidth);
}

unsigned Renderer::takeGlError() {
    context_.makeCurrent();
    const GLenum first = passes_->gl.GetError();
    // GL can hold more than one error flag, so the rest are drained and the next call reports only
    // newer errors.
    while (passes_->gl.GetError() != GL_NO_ERROR) {
    }
    return first;
}

}  // namespace regolith::render
