// The UI part of the frame build at full city: the screen canvases' items as the frame builder
// lists them (UiFrameList, following change), in turn with a fresh walk of every canvas that
// lays each element out and copies its items, as every frame did before. The game steps one
// frame between builds, untimed, so that the money, the prices and the bars change as in play.
// Counters: `ui_us` and `walk_us` a build, `vs_walk` their ratio, `listed_all` (the share of
// builds that listed every item again) and `rewritten` (nodes rewritten a build).
#include "platform/ui_system.h"
#include "render/late_game.h"
#include "render/ui_frame_list.h"
#include "support/game_engine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace regolith::render {
namespace {

double microsecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_UiFrameListOverWalk(benchmark::State& state) {
    GameEngine game;
    storeLateGame(game.settings());
    game.start("SampleScene");
    for (int frame = 0; frame < 600; ++frame) game.step();
    UiFrameList list;
    RenderFrame listed;
    std::vector<UiItem> walked;
    double listMicros = 0, walkMicros = 0, listedAll = 0, rewritten = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.step();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        listed.clearLists();
        list.build(game.scene(), game.ui(), listed);
        listMicros += microsecondsSince(start);
        start = std::chrono::steady_clock::now();
        walked.clear();
        game.ui().forEachElement(game.scene(), [&](const UiElement& element) {
            UiFrameList::appendItems(element, walked);
        });
        walkMicros += microsecondsSince(start);
        benchmark::DoNotOptimize(walked.data());
        listedAll += list.listedAll() ? 1 : 0;
        rewritten += static_cast<double>(list.nodesRewritten());
    }
    const auto builds = static_cast<double>(state.iterations());
    state.counters["ui_us"] = listMicros / builds;
    state.counters["walk_us"] = walkMicros / builds;
    state.counters["vs_walk"] = listMicros / walkMicros;
    state.counters["listed_all"] = listedAll / builds;
    state.counters["rewritten"] = rewritten / builds;
    state.counters["items"] = static_cast<double>(walked.size());
}
BENCHMARK(BM_UiFrameListOverWalk)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace regolith::render
