// One game-like frame through Renderer::draw (20,000 bricks, 40 trucks of 10 parts, a small
// UI) against the least GL that draws the same 20,000 bricks: one instanced draw of the same
// box mesh with the same camera and a flat-colour shader. Both on the offscreen context at
// 540x960 and both ending in glFinish, so the GPU's (llvmpipe's) work is inside the timing.
// Also the game's own site as a first start shows it (the game scene after 8 s), each with the
// sun's shadows on and off.
#include "app/session.h"
#include "minimal_instanced_draw.h"
#include "platform/ui_system.h"
#include "render/offscreen_context.h"
#include "render/renderer.h"
#include "render/scene_frame_builder.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <chrono>
#include <cstdio>
#include <memory>

namespace regolith::render {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// gameFrame() lays these out 2,500 to a layer, so 20,000 fill exactly 8 layers; another count
// changes the depth of the quarry.
constexpr int kBricks = 20000;
constexpr int kTrucks = 40;

// The scale applies first, then the turn about the vertical axis, then the move, so the size is
// given along the object's own axes and the position isn't scaled.
Mat4 place(Vec3 position, Vec3 scale, float yawDegrees = 0) {
    const Mat4 turned =
        glm::rotate(glm::translate(Mat4(1), position), glm::radians(yawDegrees), Vec3(0, 1, 0));
    return glm::scale(turned, scale);
}

// A quarry of 50 x 50 bricks, 8 layers deep, seen from above and behind as the game does.
RenderFrame gameFrame() {
    RenderFrame frame;
    frame.screenWidth = kWidth;
    frame.screenHeight = kHeight;
    CameraView camera;
    // Left-handed, with depth from -1 to 1 as GL expects: the eye at z -45 looks towards growing z
    // and down.
    camera.view = glm::lookAtLH(Vec3(0, 55, -45), Vec3(0, 0, 5), Vec3(0, 1, 0));
    camera.projection = glm::perspectiveLH_NO(glm::radians(50.0f),
                                              static_cast<float>(kWidth) / kHeight, 0.5f, 400.0f);
    frame.cameras.push_back(camera);
    for (int i = 0; i < kBricks; ++i) {
        // Brick 2653 gets x 3, z 3 and layer 1, so its centre is at (-21.5, -0.75, -21.5).
        const int x = i % 50, z = (i / 50) % 50, layer = i / 2500;
        // Five steps from 0 to 0.16, which keep the brightest channel at 0.90, below 1.
        const float shade = 0.04f * static_cast<float>((x * 7 + z * 13 + layer * 5) % 5);
        const Color clay{0.74f + shade, 0.44f + shade, 0.27f + shade / 2, 1};
        frame.meshes.push_back(
            {MeshKind::Box,
             {clay, 0},
             place({x - 24.5f, -0.25f - 0.5f * layer, z - 24.5f}, {0.96f, 0.48f, 0.96f})});
    }
    const Color paints[] = {{0.95f, 0.70f, 0.18f, 1}, {0.20f, 0.55f, 0.80f, 1}};
    const Color tyre{0.18f, 0.17f, 0.17f, 1}, glass{0.25f, 0.35f, 0.42f, 1};
    for (int truck = 0; truck < kTrucks; ++truck) {
        // Eight trucks to a row, five rows. Truck 11 is fourth in the second row, at x -3, z -9,
        // turned 407 degrees, which is the same as 47.
        const Mat4 base = place({(truck % 8) * 6.0f - 21, 0, (truck / 8) * 9.0f - 18}, Vec3(1),
                                static_cast<float>(truck * 37));
        const Color paint = paints[truck % 2];
        // Positions and sizes are in the truck's own space; base has unit scale, so it only turns
        // and moves the part.
        auto part = [&](MeshKind mesh, Color color, Vec3 at, Vec3 size) {
            frame.meshes.push_back({mesh, {color, 0}, base * place(at, size)});
        };
        part(MeshKind::Box, tyre, {0, 0.9f, 0}, {2.2f, 0.5f, 5});
        part(MeshKind::Box, paint, {0, 1.8f, 1.7f}, {2.1f, 1.4f, 1.5f});
        part(MeshKind::Box, glass, {0, 2.05f, 2.46f}, {1.8f, 0.6f, 0.05f});
        part(MeshKind::Box, paint, {0, 1.6f, -0.9f}, {2.3f, 1, 3.1f});
        // The integer division picks one of three axles at z -1.7, 0 and 1.7, and odd wheels go to
        // the positive x side: wheel 5 is at x 1.1, z 1.7. With the four boxes above this makes
        // ten parts.
        for (int wheel = 0; wheel < 6; ++wheel)
            part(MeshKind::Cylinder, tyre,
                 {wheel % 2 ? 1.1f : -1.1f, 0.6f, wheel / 2 * 1.7f - 1.7f}, {0.5f, 1.2f, 1.2f});
    }
    // Two rows of five, at y 20 and 880; the second row's 80 pixels end exactly at the screen
    // height of 960.
    for (int i = 0; i < 10; ++i)
        frame.ui.push_back(UiRect{20.0f + (i % 5) * 100,
                                  20.0f + (i / 5) * 860,
                                  90,
                                  80,
                                  {0.14f, 0.10f, 0.09f, 0.8f},
                                  16,
                                  1,
                                  FillMode::Horizontal,
                                  2,
                                  {0.98f, 0.78f, 0.30f, 1}});
    // Each label has the position and size of one of the first five rectangles, with the texts
    // running from "$ 150" to "$ 750".
    for (int i = 0; i < 5; ++i) {
        UiText label;
        label.x = 20.0f + i * 100;
        label.y = 20;
        label.width = 90;
        label.height = 80;
        label.runs = {{"$ " + std::to_string(150 * (i + 1)), std::nullopt}};
        label.align = HorizontalAlign::Center;
        label.verticalAlign = VerticalAlign::Middle;
        label.pixelSize = 22;
        label.bold = true;
        frame.ui.push_back(label);
    }
    return frame;
}

// The game scene after 8 s of a first start, as the window would draw it at 540x960.
RenderFrame firstStartSiteFrame() {
    SessionConfig config;
    config.echoLog = false;
    Session session(config);
    Engine& engine = session.engine();
    UiSystem* ui = engine.findStage<UiSystem>();
    ui->setScreenSize(Vec2(kWidth, kHeight));
    engine.start("SampleScene");
    FrameInput input;
    for (int frame = 0; frame < 480; ++frame) {
        // The clock is computed from the frame number in double, so rounding errors don't add up
        // over the 480 steps.
        input.realTime = frame * static_cast<double>(input.deltaTime);
        engine.runFrame(input);
    }
    RenderFrame frame;
    // The session ends with this function, and the site is then drawn again and again from this
    // one frame without stepping the game.
    SceneFrameBuilder().build(engine.scene(), *ui, {kWidth, kHeight}, frame);
    return frame;
}

// State shared by the benchmarks in this program's renderer comparison: one GL context, the two
// drawers made in it and two prepared frames. The timing methods dereference the pointers
// unchecked, so a benchmark must first see that context isn't null.
struct BenchContext {
    // Declared before the two drawers so that it is destroyed after them; their destructors still
    // need the context.
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<MinimalInstancedDraw> minimal;
    RenderFrame frame;
    RenderFrame siteFrame;
    std::string whyNot;

    // Built once, on the first call, so the setup stays out of the timed loops. When no context
    // can be made, it returns early with the reason in whyNot and the other pointers null.
    static BenchContext& get() {
        static BenchContext shared = [] {
            BenchContext made;
            OffscreenOptions options;
            options.width = kWidth;
            options.height = kHeight;
            made.context = OffscreenContext::create(options, made.whyNot);
            if (made.context == nullptr) return made;
            made.renderer = std::make_unique<Renderer>(*made.context, REGOLITH_ASSET_DIR);
            made.frame = gameFrame();
            made.siteFrame = firstStartSiteFrame();
            // gameFrame() adds the bricks before the trucks' 400 parts, so keeping the first
            // 20,000 of 20,400 matrices leaves just the bricks.
            made.minimal =
                std::make_unique<MinimalInstancedDraw>(*made.context, made.frame, kBricks);
            return made;
        }();
        return shared;
    }

    double rendererFrame() { return draw(frame); }

    // Returns milliseconds and leaves the draw's figures in stats. Finish waits for the GL work,
    // which would otherwise spill into the next measurement.
    double draw(const RenderFrame& drawn) {
        const auto start = std::chrono::steady_clock::now();
        stats = renderer->draw(drawn);
        context->gl().Finish();
        return milliseconds(start);
    }

    // Timed the same way as draw(), but leaves stats alone, so after a mixed loop they still
    // describe the renderer's frame.
    double minimalFrame() {
        const auto start = std::chrono::steady_clock::now();
        minimal->draw();
        context->gl().Finish();
        return milliseconds(start);
    }

    static double milliseconds(std::chrono::steady_clock::time_point since) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
            .count();
    }

    // Figures of the latest renderer draw, of whichever frame; read them before another benchmark
    // draws.
    DrawStats stats;
};

void reportStats(benchmark::State& state, const DrawStats& stats) {
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = stats.triangles;
}

// Argument: shadows off (0) or on (1).
void BM_RendererGameFrame(benchmark::State& state) {
    BenchContext& bench = BenchContext::get();
    if (bench.context == nullptr) return state.SkipWithError(bench.whyNot.c_str());
    bench.frame.shadows = state.range(0) != 0;
    for (auto _ : state) bench.rendererFrame();
    reportStats(state, bench.stats);
    // The frame is shared, and BM_RendererOverMinimal draws it without setting the flag; a run of
    // only the 0 argument would otherwise leave shadows off for it.
    bench.frame.shadows = true;
}
BENCHMARK(BM_RendererGameFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The game scene as a player first sees it. Argument: shadows off (0) or on (1).
void BM_FirstStartSiteFrame(benchmark::State& state) {
    BenchContext& bench = BenchContext::get();
    if (bench.context == nullptr) return state.SkipWithError(bench.whyNot.c_str());
    bench.siteFrame.shadows = state.range(0) != 0;
    // The returned time is dropped here, since the benchmark library times the loop itself.
    for (auto _ : state) bench.draw(bench.siteFrame);
    reportStats(state, bench.stats);
    state.counters["shadow_draw_calls"] = bench.stats.shadowDrawCalls;
}
BENCHMARK(BM_FirstStartSiteFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MinimalInstancedBricks(benchmark::State& state) {
    BenchContext& bench = BenchContext::get();
    if (bench.context == nullptr) return state.SkipWithError(bench.whyNot.c_str());
    for (auto _ : state) bench.minimalFrame();
    // Set by hand, because minimalFrame() doesn't fill stats.
    state.counters["draw_calls"] = 1;
}
BENCHMARK(BM_MinimalInstancedBricks)->Unit(benchmark::kMillisecond);

// Both frames in turn, so that the ratio compares them under the same machine load.
void BM_RendererOverMinimal(benchmark::State& state) {
    BenchContext& bench = BenchContext::get();
    if (bench.context == nullptr) return state.SkipWithError(bench.whyNot.c_str());
    double rendererTotal = 0, minimalTotal = 0;
    for (auto _ : state) {
        // The ratio divides the totals, so a single odd iteration weighs only by its time: totals
        // of 300 and 100 ms over 50 iterations give 6 ms, 2 ms and a ratio of 3.
        rendererTotal += bench.rendererFrame();
        minimalTotal += bench.minimalFrame();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["renderer_ms"] = rendererTotal / frames;
    state.counters["minimal_ms"] = minimalTotal / frames;
    state.counters["ratio"] = rendererTotal / minimalTotal;
    reportStats(state, bench.stats);
}
BENCHMARK(BM_RendererOverMinimal)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace regolith::render
