// The whole site of the game scene: loading it (scene file, its parts, every building brick)
// against reading the same files and parsing them with the JSON parser the loader uses, in the
// same run, with the ratio, the bytes and the objects made; and the frame step of the game scene
// at a first start and with 30 buildings completed in earlier runs, which should cost the same:
// hidden bricks and standing city objects take no per-frame work.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_registration.h"
#include "support/headless_engine.h"

namespace regolith {
namespace {

const std::filesystem::path kScenes = REGOLITH_ASSET_DIR "/scenes";

std::vector<std::filesystem::path> siteFiles() {
    std::vector<std::filesystem::path> files{kScenes / "SampleScene.json"};
    for (const auto& entry : std::filesystem::directory_iterator(kScenes / "parts"))
        if (entry.path().filename().string().rfind("SampleScene.", 0) == 0)
            files.push_back(entry.path());
    return files;
}

// The game's registrations and frame stages, kept alive for the engine built over them.
class GameSiteEngine : public HeadlessEngine {
  public:
    GameSiteEngine() {
        registerGame(registry);
        stages_ = makeFrameStages();
    }
    ~GameSiteEngine() override { destroyEngine(); }
    void start(int storedBuildings) {
        settings().setInt("scene", 1);
        settings().setInt("generalIndex", storedBuildings);
        std::vector<FrameStage*> stages;
        for (auto& stage : stages_) stages.push_back(stage.get());
        build(kScenes, stages).start("SampleScene");
    }

  private:
    std::vector<std::unique_ptr<FrameStage>> stages_;
};

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The baseline is the fastest way to read and parse the files: one simdjson parser, kept warm
// from file to file and from run to run.
void BM_SiteLoadAgainstReadAndParse(benchmark::State& state) {
    const auto files = siteFiles();
    simdjson::dom::parser parser;
    double loadSeconds = 0, parseSeconds = 0, bytes = 0, objects = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        {
            GameSiteEngine game;
            game.start(0);
            objects = static_cast<double>(game.scene().objects().size());
            loadSeconds += seconds(std::chrono::steady_clock::now() - begin);
        }
        begin = std::chrono::steady_clock::now();
        bytes = 0;
        for (const auto& file : files) {
            simdjson::padded_string text;
            simdjson::dom::element root;
            if (simdjson::padded_string::load(file.string()).get(text) ||
                parser.parse(text).get(root))
                throw std::runtime_error("cannot read " + file.string());
            bytes += static_cast<double>(text.size());
            benchmark::DoNotOptimize(root);
        }
        parseSeconds += seconds(std::chrono::steady_clock::now() - begin);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["load_ms"] = 1000 * loadSeconds / runs;
    state.counters["read_parse_ms"] = 1000 * parseSeconds / runs;
    state.counters["ratio"] = loadSeconds / parseSeconds;
    state.counters["megabytes"] = bytes / 1e6;
    state.counters["objects"] = objects;
}
BENCHMARK(BM_SiteLoadAgainstReadAndParse)->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of the game scene, after a second of play to settle; the argument is the number of
// buildings completed in earlier runs.
void BM_SiteFrame(benchmark::State& state) {
    GameSiteEngine game;
    game.start(static_cast<int>(state.range(0)));
    game.step(60);
    for (auto _ : state) game.step(1);
    state.counters["objects"] = static_cast<double>(game.scene().objects().size());
}
BENCHMARK(BM_SiteFrame)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace regolith
