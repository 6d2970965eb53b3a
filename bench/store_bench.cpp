// Saving the stored settings, measured one call at a time: median and worst of 200 saves, and of
// 200 pause steps and autosave frames of the game scene (every component's onPause, with the
// saves they make), each with the commit in the call and on the writer thread, where the frame
// only hands over a snapshot. Beside them the least a commit costs: one entry written in one
// SQLite transaction (write-ahead log, full sync) through the same store. Between two samples the
// game runs a few frames, so that there is something to save, and the writer finishes, as it
// does in the minute between two autosaves.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/game_registration.h"
#include "platform/engine.h"
#include "platform/stored_settings.h"
#include "support/headless_engine.h"

namespace regolith {
namespace {

constexpr int kSamples = 200;

std::filesystem::path freshFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() /
                  (std::string("regolith-store-bench-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::unique_ptr<StoredSettings> openStore(
    const std::filesystem::path& folder,
    StoredSettings::SaveMode mode = StoredSettings::SaveMode::InTheCall) {
    StoredSettings::Options options;
    options.mode = mode;
    return StoredSettings::open(
        folder, [](const std::string& warning) { throw std::runtime_error("store: " + warning); },
        options);
}

// Times `sample` kSamples times (after `between`, untimed) and reports the median and the worst
// in microseconds.
template <class Sample, class Between>
void timeSamples(benchmark::State& state, Sample&& sample, Between&& between) {
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < kSamples; ++i) {
            between(i);
            auto began = std::chrono::steady_clock::now();
            sample(i);
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began)
                    .count());
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["worst_us"] = micros.back();
}

// A store holding as many entries as a game in progress (about 40), one of them changed.
void BM_SaveOneChangedEntry(benchmark::State& state) {
    auto folder = freshFolder("save");
    auto settings = openStore(folder);
    for (int key = 0; key < 40; ++key) settings->setInt("entry" + std::to_string(key), key);
    settings->save();
    timeSamples(
        state, [&](int) { settings->save(); },
        [&](int i) { settings->setFloat("money", static_cast<float>(i)); });
    settings.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveOneChangedEntry)->Iterations(1)->Unit(benchmark::kMicrosecond);

// The least a save costs: a store of one entry.
void BM_SaveAStoreOfOneEntry(benchmark::State& state) {
    auto folder = freshFolder("least");
    auto settings = openStore(folder);
    timeSamples(
        state, [&](int) { settings->save(); },
        [&](int i) { settings->setFloat("money", static_cast<float>(i)); });
    settings.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveAStoreOfOneEntry)->Iterations(1)->Unit(benchmark::kMicrosecond);

// engine.pause(true) on the game scene, 10 frames of play and one changed entry before each;
// the argument is the save mode (0: in the call, 1: on the writer thread).
void BM_PauseStepOfTheGameScene(benchmark::State& state) {
    const auto mode = static_cast<StoredSettings::SaveMode>(state.range(0));
    auto folder = freshFolder("pause");
    HeadlessEngine game(openStore(folder, mode));
    registerGame(game.registry);
    game.registry.resetStatics();
    game.build(REGOLITH_ASSET_DIR "/scenes");
    game.engine().start("SampleScene");
    game.step(60);
    timeSamples(
        state, [&](int) { game.engine().pause(true); },
        [&](int i) {
            game.settings().waitForWrites();
            if (i > 0) game.engine().pause(false);
            game.step(10);
            // As a minute of play would: something changed that the pause must write.
            game.settings().setFloat("benchProgress", static_cast<float>(i));
        });
    game.settings().waitForWrites();
    game.destroyEngine();
    game.registry.resetStatics();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PauseStepOfTheGameScene)
    ->ArgName("onWriterThread")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

// The frame in which the autosave falls, whole: the frame's steps and the save of every
// component's progress.
void BM_AutosaveFrameOfTheGameScene(benchmark::State& state) {
    const auto mode = static_cast<StoredSettings::SaveMode>(state.range(0));
    auto folder = freshFolder("autosave");
    HeadlessEngine game(openStore(folder, mode));
    registerGame(game.registry);
    game.registry.resetStatics();
    game.build(REGOLITH_ASSET_DIR "/scenes");
    game.engine().start("SampleScene");
    // Frames of a second each, so that a minute of play is 60 frames.
    const int framesPerSave = static_cast<int>(Engine::kAutosaveSeconds);
    game.step(framesPerSave - 1, {}, 1.0);
    timeSamples(
        state, [&](int) { game.step(1, {}, 1.0); },
        [&](int i) {
            game.settings().waitForWrites();
            if (i > 0) game.step(framesPerSave - 1, {}, 1.0);
            game.settings().setFloat("benchProgress", static_cast<float>(i));
        });
    game.settings().waitForWrites();
    game.destroyEngine();
    game.registry.resetStatics();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AutosaveFrameOfTheGameScene)
    ->ArgName("onWriterThread")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace regolith
