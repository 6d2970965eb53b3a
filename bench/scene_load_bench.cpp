// Loading the game scene (SampleScene and its parts: read, parse, build every object, resolve
// references, run the scene checks) against the least any loader must do: read the same files
// and parse them with simdjson, in the same run. BM_SceneLoadRatio reports load / read+parse
// (goal <= 3), the bytes read, the objects created and the heap allocations of one load, and
// the load's two halves timed on their own (reading and parsing; building).
#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "allocation_count.h"
#include "app/game_registration.h"
#include "platform/engine.h"
#include "platform/scene_load_error.h"
#include "platform/scene_loader.h"
#include "support/headless_engine.h"

namespace regolith {
namespace {

const std::filesystem::path kScene = REGOLITH_ASSET_DIR "/scenes/SampleScene.json";

std::vector<std::filesystem::path> sceneFiles() {
    std::vector<std::filesystem::path> files{kScene};
    std::ifstream in(kScene);
    for (const auto& part : nlohmann::json::parse(in).value("parts", nlohmann::json::array()))
        files.push_back(kScene.parent_path() / "parts" / (part.get<std::string>() + ".json"));
    return files;
}

// Seconds per call of `work` over one round of repeated calls; `afterRound` runs untimed after
// the round.
template <class Work, class AfterRound>
double secondsPerCall(Work&& work, AfterRound&& afterRound) {
    const int calls = 10;
    auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) work();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    afterRound();
    return took.count() / calls;
}

std::size_t readAndParse(const std::vector<std::filesystem::path>& files,
                         simdjson::dom::parser& parser) {
    std::size_t bytes = 0;
    for (const auto& file : files) {
        auto text = simdjson::padded_string::load(file.string());
        bytes += text.value().size();
        simdjson::dom::element root;
        if (parser.parse(text.value()).get(root)) throw std::runtime_error("parse failed");
        benchmark::DoNotOptimize(root);
    }
    return bytes;
}

void BM_SceneLoadRatio(benchmark::State& state) {
    HeadlessEngine game;
    registerGame(game.registry);
    game.registry.resetStatics();
    Engine& engine = game.build(kScene.parent_path());
    const auto files = sceneFiles();
    simdjson::dom::parser parser;
    std::size_t bytes = 0, objects = 0;
    double load = 0, parse = 0;
    for (auto _ : state) {
        // The scenes are kept until the round ends: taking a scene down is not loading it.
        std::vector<std::unique_ptr<Scene>> loaded;
        load = parse = 1e9;
        // Rounds of each in turn, so that both see the machine as it is at the time: it is
        // shared, and its speed drifts.
        for (int turn = 0; turn < 8; ++turn) {
            load = std::min(
                load, secondsPerCall(
                          [&] {
                              loaded.push_back(SceneLoader::build(engine, "SampleScene", kScene,
                                                                  SceneLoader::readFile(kScene)));
                              objects = loaded.back()->objects().size();
                          },
                          [&] { loaded.clear(); }));
            parse = std::min(parse,
                             secondsPerCall([&] { bytes = readAndParse(files, parser); }, [] {}));
        }
    }
    // The load's two halves on their own, best of a few rounds: the loader's reading and parsing
    // of the files (into fresh memory each time, as a load does), and building the scene from
    // a parse read beforehand.
    double readHalf = 1e9, buildHalf = 1e9;
    for (int turn = 0; turn < 4; ++turn) {
        readHalf =
            std::min(readHalf, secondsPerCall([&] { SceneLoader::readFile(kScene); }, [] {}));
        double building = 0;
        for (int call = 0; call < 10; ++call) {
            SceneSource source = SceneLoader::readFile(kScene);
            const auto began = std::chrono::steady_clock::now();
            auto scene = SceneLoader::build(engine, "SampleScene", kScene, std::move(source));
            building +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        }
        buildHalf = std::min(buildHalf, building / 10);
    }
    // One more load, untimed, for its allocations.
    const std::size_t allocationsBefore = allocationsSoFar();
    auto counted = SceneLoader::build(engine, "SampleScene", kScene, SceneLoader::readFile(kScene));
    state.counters["allocations"] = static_cast<double>(allocationsSoFar() - allocationsBefore);
    counted.reset();
    state.counters["load_ms"] = load * 1e3;
    state.counters["read_parse_ms"] = parse * 1e3;
    state.counters["ratio"] = load / parse;
    state.counters["read_half_ms"] = readHalf * 1e3;
    state.counters["build_half_ms"] = buildHalf * 1e3;
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["objects"] = static_cast<double>(objects);
    game.registry.resetStatics();
}
BENCHMARK(BM_SceneLoadRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace regolith

namespace regolith {
namespace {

// A scene file of `depth` objects each the only child of the one before: refused for its depth,
// in time that grows with the file's length, not faster (it used to be quadratic in the depth
// and to overflow the stack from about 4,000 levels).
void BM_DeepNestingRefused(benchmark::State& state) {
    const auto depth = static_cast<int>(state.range(0));
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("regolith-deep-" + std::to_string(::getpid()) + "-" + std::to_string(depth) + ".json");
    {
        std::ofstream out(file);
        out << R"({"objects": [)";
        for (int i = 0; i < depth; ++i) out << R"({"name": "N", "children": [)";
        for (int i = 0; i < depth; ++i) out << "]}";
        out << "]}";
    }
    HeadlessEngine game;
    Engine& engine = game.build(file.parent_path());
    bool refused = true;
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(
                SceneLoader::build(engine, "Deep", file, SceneLoader::readFile(file)));
            refused = false;
        } catch (const SceneLoadError&) {
        }
    }
    std::filesystem::remove(file);
    state.counters["refused"] = refused ? 1 : 0;
    state.counters["levels"] = depth;
}
BENCHMARK(BM_DeepNestingRefused)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace regolith
