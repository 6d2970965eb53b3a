// The complete city with the whole fleet of 40 vehicles, from a store as a late game leaves it,
// drawn through the frame builder and the renderer with the sun's shadows on, in turn with the
// least GL that draws the same number of instances (MinimalInstancedDraw: one box mesh, the same
// matrices, one instanced draw) in the same context, at a phone's 540x960 and at 1080x2340. The
// game steps one frame between draws, untimed, so that moving vehicles, particles and any brick
// that changes go through the builder as they would in play. Counters: `ratio` (builder and
// renderer over the minimal draw, both ending in glFinish so that llvmpipe's work is inside),
// `build_us` (SceneFrameBuilder::build alone), `build_allocations` (its heap allocations a frame),
// the milliseconds of each side and the instances.
#include "allocation_count.h"
#include "app/session.h"
#include "minimal_instanced_draw.h"
#include "platform/ui_system.h"
#include "render/gl_api.h"
#include "render/offscreen_context.h"
#include "render/renderer.h"
#include "render/scene_frame_builder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace regolith::render {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct ScreenSize {
    int width, height;
};
constexpr std::array<ScreenSize, 2> kSizes{{{540, 960}, {1080, 2340}}};

// A progress as the stored settings keep it late in a game: the game scene seen, every vehicle
// rented, every building standing (a stored building index past the last reads as the last).
void storeLateGame(StoredSettings& settings) {
    settings.setInt("scene", 1);
    settings.setInt("generalIndex", 10000);
    settings.setInt("truckCount", 39);
    settings.setInt("Buldozer", 8);
    settings.setInt("Truck", 32);
    settings.setFloat("score", 250000);
}

class CompleteCity {
  public:
    CompleteCity() : session_(SessionConfig{}) {
        storeLateGame(session_.settings());
        ui_ = session_.engine().findStage<UiSystem>();
        resize(kSizes[0]);
        session_.engine().start("SampleScene");
        step(10 * 60);  // the fleet spread over its routes
    }

    void resize(ScreenSize size) { ui_->setScreenSize(Vec2(size.width, size.height)); }
    void step(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            input_.realTime += kDt;
            session_.engine().runFrame(input_);
        }
    }
    double build(SceneFrameBuilder& builder, ScreenSize size, RenderFrame& frame) {
        const std::size_t allocationsBefore = allocationsSoFar();
        const auto start = std::chrono::steady_clock::now();
        builder.build(session_.engine().scene(), *ui_, {size.width, size.height}, frame);
        const auto end = std::chrono::steady_clock::now();
        buildAllocations += allocationsSoFar() - allocationsBefore;
        return std::chrono::duration<double, std::micro>(end - start).count();
    }
    std::size_t buildAllocations = 0;  // heap allocations made by the builds so far

  private:
    Session session_;
    UiSystem* ui_ = nullptr;
    FrameInput input_{kDt, 0, {}};
};

// One GL context of a size, with the renderer and the minimal draw made in it.
struct DrawRig {
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<MinimalInstancedDraw> minimal;
    SceneFrameBuilder builder;
    RenderFrame frame;
    std::string whyNot;
};

CompleteCity& city() {
    static CompleteCity shared;
    return shared;
}

DrawRig& rig(std::size_t size) {
    static std::array<std::unique_ptr<DrawRig>, kSizes.size()> rigs;
    if (!rigs[size]) {
        auto made = std::make_unique<DrawRig>();
        OffscreenOptions options;
        options.width = kSizes[size].width;
        options.height = kSizes[size].height;
        made->context = OffscreenContext::create(options, made->whyNot);
        if (made->context) {
            made->renderer = std::make_unique<Renderer>(*made->context, REGOLITH_ASSET_DIR);
            city().resize(kSizes[size]);
            city().step(1);
            city().build(made->builder, kSizes[size], made->frame);
            made->minimal = std::make_unique<MinimalInstancedDraw>(*made->context, made->frame);
        }
        rigs[size] = std::move(made);
    }
    return *rigs[size];
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Argument: the screen size, 0 for 540x960 and 1 for 1080x2340.
void BM_FullCityOverMinimal(benchmark::State& state) {
    const auto which = static_cast<std::size_t>(state.range(0));
    DrawRig& drawing = rig(which);
    if (!drawing.context) return state.SkipWithError(drawing.whyNot.c_str());
    const ScreenSize size = kSizes[which];
    city().resize(size);
    const GlApi& gl = drawing.context->gl();
    double buildMicros = 0, rendererMillis = 0, minimalMillis = 0;
    std::vector<double> builds;
    DrawStats stats;
    const std::size_t allocationsBefore = city().buildAllocations;
    for (auto _ : state) {
        state.PauseTiming();
        city().step(1);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        builds.push_back(city().build(drawing.builder, size, drawing.frame));
        buildMicros += builds.back();
        drawing.frame.shadows = true;
        stats = drawing.renderer->draw(drawing.frame);
        gl.Finish();
        rendererMillis += millisecondsSince(start);
        start = std::chrono::steady_clock::now();
        drawing.minimal->draw();
        gl.Finish();
        minimalMillis += millisecondsSince(start);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["ratio"] = rendererMillis / minimalMillis;  // goal <= 2
    state.counters["build_us"] = buildMicros / frames;         // goal <= 10
    state.counters["build_allocations"] =
        static_cast<double>(city().buildAllocations - allocationsBefore) / frames;  // goal 0
    std::sort(builds.begin(), builds.end());
    state.counters["build_median_us"] = builds[builds.size() / 2];
    state.counters["build_max_us"] = builds.back();
    state.counters["renderer_ms"] = rendererMillis / frames;
    state.counters["minimal_ms"] = minimalMillis / frames;
    state.counters["instances"] = static_cast<double>(drawing.minimal->instances());
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
    state.counters["standing"] = static_cast<double>(drawing.builder.standingCount());
    state.counters["riding"] = static_cast<double>(drawing.builder.ridingCount());
    state.counters["anchors"] = static_cast<double>(drawing.builder.anchorCount());
    state.counters["moving"] = static_cast<double>(drawing.builder.movingCount());
}
BENCHMARK(BM_FullCityOverMinimal)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The frame build alone, without GL, the game stepping one frame (untimed) between builds: the
// figure to read under callgrind (--toggle-collect on SceneFrameBuilder::build), where the draw
// would take most of the run.
void BM_FullCityFrameBuild(benchmark::State& state) {
    const ScreenSize size = kSizes[0];
    city().resize(size);
    SceneFrameBuilder builder;
    RenderFrame frame;
    city().build(builder, size, frame);
    for (auto _ : state) {
        state.PauseTiming();
        city().step(1);
        state.ResumeTiming();
        city().build(builder, size, frame);
    }
    state.counters["riding"] = static_cast<double>(builder.ridingCount());
    state.counters["anchors"] = static_cast<double>(builder.anchorCount());
    state.counters["moving"] = static_cast<double>(builder.movingCount());
}
BENCHMARK(BM_FullCityFrameBuild)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
}  // namespace regolith::render
