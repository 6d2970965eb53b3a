// What the shared frame loop costs beside the engine's own frame: the game scene with the whole
// fleet rented and a player tapping every second, stepped once through FrameLoop::advance as a
// 60 Hz window steps it (the accumulator, the step clock, the input asked of the front end, the
// battery saver looked at each shown frame) and once by calling Engine::runFrame directly, the
// simplest driver there is. BM_FrameLoopRatio reports loop time / direct time (goal 1.00) and
// the heap allocations per frame of each (the loop's goal: the direct driver's). Drawing is left
// out: it is the renderer's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

#include "allocation_count.h"
#include "app/frame_loop.h"
#include "app/session.h"
#include "platform/ui_system.h"

namespace regolith {
namespace {

constexpr Vec2 kScreen(540, 960);

// A tap in the middle of the screen every second, as the autoplay's active player does.
void tapEverySecond(long step, std::vector<Touch>& touches) {
    const long second = step % 60;
    if (second < 2)
        touches.push_back(
            {0, second == 0 ? TouchPhase::Began : TouchPhase::Ended, kScreen / 2.0f, Vec2(0, 0)});
}

class TappingPlayer final : public FrameLoop::StepInput {
  public:
    void fill(FrameInput& input) override { tapEverySecond(++steps_, input.touches); }

  private:
    long steps_ = 0;
};

struct Measured {
    double usPerFrame = 0;
    double allocationsPerFrame = 0;
};

// One session from a start with the whole fleet: a minute to warm up, then a minute measured.
// Sessions run one at a time: the game's statics are one set per process.
Measured playAMinute(bool throughTheLoop) {
    constexpr int kWarmUp = 60 * 60, kMeasured = 60 * 60;
    Session session(SessionConfig{});
    StoredSettings& settings = session.settings();
    settings.setInt("scene", 1);
    settings.setInt("truckCount", 39);
    settings.setInt("Buldozer", 8);
    settings.setInt("Truck", 32);
    Engine& engine = session.engine();
    engine.findStage<UiSystem>()->setScreenSize(kScreen);
    engine.start("SampleScene");
    FrameLoop loop(session);
    TappingPlayer player;
    double shownAt = 0;
    FrameInput input;
    long steps = 0;
    auto run = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            if (throughTheLoop) {
                loop.batterySaver();
                loop.advance(shownAt, player);
                shownAt += FrameLoop::kStep;
            } else {
                input.touches.clear();
                tapEverySecond(++steps, input.touches);
                input.deltaTime = static_cast<float>(FrameLoop::kStep);
                input.realTime = static_cast<double>(steps - 1) * FrameLoop::kStep;
                engine.runFrame(input);
            }
        }
    };
    run(kWarmUp);
    const std::size_t before = allocationsSoFar();
    const auto began = std::chrono::steady_clock::now();
    run(kMeasured);
    const auto took = std::chrono::steady_clock::now() - began;
    Measured measured;
    measured.usPerFrame = std::chrono::duration<double, std::micro>(took).count() / kMeasured;
    measured.allocationsPerFrame = static_cast<double>(allocationsSoFar() - before) / kMeasured;
    if (throughTheLoop && loop.steps() != kWarmUp + kMeasured)
        throw std::logic_error("the loop ran other than one step a 60 Hz frame");
    return measured;
}

void BM_FrameLoopRatio(benchmark::State& state) {
    for (auto _ : state) {
        // The quickest of three rounds of each, taken in turn, so that the machine's load
        // weighs on neither alone.
        Measured looped{1e9, 0}, direct{1e9, 0};
        for (int round = 0; round < 3; ++round) {
            const Measured a = playAMinute(true), b = playAMinute(false);
            if (a.usPerFrame < looped.usPerFrame) looped = a;
            if (b.usPerFrame < direct.usPerFrame) direct = b;
        }
        state.counters["loop_us_per_frame"] = looped.usPerFrame;
        state.counters["direct_us_per_frame"] = direct.usPerFrame;
        state.counters["time_vs_direct"] = looped.usPerFrame / direct.usPerFrame;  // goal 1.00
        state.counters["loop_allocations_per_frame"] = looped.allocationsPerFrame;
        state.counters["direct_allocations_per_frame"] = direct.allocationsPerFrame;
    }
}
BENCHMARK(BM_FrameLoopRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace regolith
