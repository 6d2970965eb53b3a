/*
 * Makes the page's canvas a current WebGL2 context and keeps its pixel size in step with the page.
 * create() reads the renderer's name, makes the context, loads the GL functions, sizes the canvas
 * and only then hands the object out; an early return destroys it, context included. Later
 * fitToPage() calls refresh the size and the page position together.
 */
#include "web/canvas_context.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "render/context_description.h"
#include "render/gl_api.h"
#include "web/software_rasteriser.h"

extern "C" void regolith_canvas_box(const char* selector, double* box);
extern "C" void regolith_webgl_renderer(char* name, int size);

namespace regolith::web {

namespace {

// The canvas's box on the page, which getBoundingClientRect knows and html5.h does not.
void* lookup(const char* name) {
    return emscripten_webgl_get_proc_address(name);
}

std::string webglRenderer() {
    char name[256] = "";
    regolith_webgl_renderer(name, sizeof name);
    return name;
}

}  // namespace

CanvasContext::CanvasContext() : gl_(std::make_unique<render::GlApi>()) {}

std::unique_ptr<CanvasContext> CanvasContext::create(const std::string& canvasSelector,
                                                     std::string& whyNot) {
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<CanvasContext> canvas(new CanvasContext);
    canvas->selector_ = canvasSelector;
    const std::string renderer = webglRenderer();
    // Settled before the context is made, because a context's multisampling cannot be changed
    // afterwards.
    canvas->software_ = softwareRasteriser(renderer);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    // Multisampling on a CPU rasteriser costs about as much again as the rest of the frame: such
    // a device draws with plain edges.
    attributes.antialias = canvas->software_ ? EM_FALSE : EM_TRUE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    canvas->context_ = emscripten_webgl_create_context(canvasSelector.c_str(), &attributes);
    if (canvas->context_ <= 0) {
        whyNot = "this browser offers no WebGL2 on the page's canvas";
        return nullptr;
    }
    // Loading the functions and describing the context both work on whichever context is current.
    canvas->makeCurrent();
    canvas->gl_->es = true;
    const std::vector<std::string> missing = canvas->gl_->load(lookup);
    if (!missing.empty()) {
        whyNot = "WebGL2 here lacks " + missing.front();
        return nullptr;
    }
    canvas->fitToPage();
    canvas->description_ = render::describeCurrentContext(*canvas->gl_) + ", " +
                           (renderer.empty() ? "an unnamed rasteriser" : renderer) +
                           (canvas->software_ ? " (software: no multisampling)" : "");
    return canvas;
}

CanvasContext::~CanvasContext() {
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void CanvasContext::makeCurrent() {
    if (emscripten_webgl_get_current_context() != context_)
        emscripten_webgl_make_context_current(context_);
}

bool CanvasContext::fitToPage() {
    double box[4] = {0, 0, 0, 0};
    regolith_canvas_box(selector_.c_str(), box);
    origin_ = {box[0], box[1]};
    // A collapsed canvas reports 0; the minimum of 1 lets callers divide by pageSize().
    cssSize_ = {std::max(box[2], 1.0), std::max(box[3], 1.0)};
    const double ratio = emscripten_get_device_pixel_ratio();
    // Rounded, not cut: 411.4 CSS pixels at a ratio of 2.625 make 1079.9, so 1080 pixels.
    const glm::ivec2 pixels{static_cast<int>(std::lround(cssSize_.x * ratio)),
                            static_cast<int>(std::lround(cssSize_.y * ratio))};
    // The origin and CSS size are already updated, so a canvas that only moved is still followed.
    // Setting a canvas's size clears it, even to the same value, hence the early return.
    if (pixels == size_) return false;
    size_ = pixels;
    emscripten_set_canvas_element_size(selector_.c_str(), size_.x, size_.y);
    return true;
}

}  // namespace regolith::web
