// The generated quarry's frame step, headless: the digging truck drives its route, its contact
// volume digs the bricks it meets, its effects run. Beside it the minimal hand-written loop doing
// the same work: one truck moved point by point along the same route, its box tested against every
// brick that is left. BM_DiggingRatio reports engine time / hand-written time (goal <= 3), the
// bricks each dug, and the wall-clock seconds a headless run of one hour of virtual time takes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "digging/digging_registration.h"
#include "digging/disbaled_dig_bricks.h"
#include "economy/economy_registration.h"
#include "feedback/feedback_registration.h"
#include "platform/contact_system.h"
#include "platform/contact_volume.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scene_services_registration.h"
#include "vehicles/truck_movement.h"

namespace regolith {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFramesPerRun = 60 * 60;  // one minute of play: the truck digs about 14 rows
const char* const kPart = REGOLITH_ASSET_DIR "/scenes/parts/SampleScene.quarry.json";

Json readPart() {
    std::ifstream file(kPart);
    return Json::parse(file);
}

const Json& child(const Json& object, const std::string& name) {
    for (const Json& each : object["children"])
        if (each["name"] == name) return each;
    throw std::runtime_error("the quarry part has no " + name);
}

Vec3 position(const Json& object) {
    const Json& p = object["position"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

// The part loaded as a scene of its own, with a counter of dug bricks.
class QuarryScene {
  public:
    QuarryScene() {
        registerContacts(registry_);
        registerSceneServices(registry_);
        registerEconomy(registry_);
        registerDigging(registry_);
        registerFeedback(registry_);  // the truck's readability at every zoom
        registry_.resetStatics();
        folder_ = std::filesystem::temp_directory_path() /
                  ("regolith-digging-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        std::filesystem::copy_file(kPart, folder_ / "Quarry.json",
                                   std::filesystem::copy_options::overwrite_existing);
        log_.setEcho(false);
    }
    ~QuarryScene() {
        engine_.reset();
        registry_.resetStatics();
        std::filesystem::remove_all(folder_);
    }

    // Resumed: a stored game at the sixth ground layer ("ParentLayerIndex" 5), the five above
    // already dug and hidden before their first frame.
    void load() {
        engine_.reset();
        registry_.resetStatics();
        settings_ = StoredSettings::inMemory();
        if (resumed) settings_->setInt("ParentLayerIndex", 5);
        engine_ = std::make_unique<Engine>(EngineServices{&registry_, settings_.get(), &log_, &sdk_,
                                                          SceneCatalog::fromFolder(folder_)});
        engine_->addStage(contacts_);
        engine_->start("Quarry");
        DisbaledDigBricks::OnBrickDisabled.subscribe(this, &QuarryScene::brickDug);
        frame_ = 0;
        dug_ = 0;
    }
    void frame() {
        ++frame_;
        engine_->runFrame(FrameInput{kDt, frame_ * static_cast<double>(kDt), {}});
    }
    int dug() const { return dug_; }

    bool resumed = false;

  private:
    void brickDug() { ++dug_; }

    Registry registry_;
    Log log_;
    PublisherSdk sdk_;
    std::unique_ptr<StoredSettings> settings_;
    ContactSystem contacts_;
    std::unique_ptr<Engine> engine_;
    std::filesystem::path folder_;
    long frame_ = 0;
    int dug_ = 0;
};

// The same truck and bricks without the engine: a list of targets and a list of boxes.
class HandWrittenDigging {
  public:
    HandWrittenDigging() {
        const Json part = readPart();
        const Json& quarry = part["objects"][0];
        for (const Json& layer : child(quarry, "GroundLayers")["children"])
            for (const Json& row : layer["children"])
                for (const Json& brick : row["children"])
                    if (brick["name"].get<std::string>().starts_with("Brick"))
                        bricks_.push_back(position(row) + position(brick));
        const Json& approach = part["objects"][1];
        for (const Json& point : approach["children"]) route_.push_back(position(point));
        route_.pop_back();  // the last approach point is aimed at, never reached
        const Json& places = child(quarry, "DiggingPlaces")["children"];
        for (const Json& place : places) {
            loopStart_ = route_.size();
            for (const Json& row : place["children"])
                for (const Json& point : row["children"]) route_.push_back(position(point));
        }
        route_.resize(loopStart_ + 8 * places.back()["children"][0]["children"].size());
        start_ = position(part["objects"][2]);
    }

    void load() {
        active_.assign(bricks_.size(), true);
        truck_ = start_;
        target_ = 0;
        dug_ = 0;
    }
    void frame() {
        const Vec3 goal = route_[target_];
        const Vec3 before = truck_;
        truck_ = driveStep(truck_, goal, speed_, kDt);
        if (hasArrived(truck_, goal, 0.7f))
            target_ = target_ + 1 < route_.size() ? target_ + 1 : loopStart_;
        // The truck's box (0.8 x 0.8 x 1.2, 0.35 ahead), turned along its way, as a world box.
        Vec3 heading = truck_ - before;
        const float length =
            std::max(1e-6f, std::sqrt(heading.x * heading.x + heading.z * heading.z));
        heading /= length;
        const Vec3 centre = truck_ + Vec3(heading.x * 0.35f, 0.45f, heading.z * 0.35f);
        const Vec3 half{std::abs(heading.x) * 0.6f + std::abs(heading.z) * 0.4f, 0.4f,
                        std::abs(heading.z) * 0.6f + std::abs(heading.x) * 0.4f};
        constexpr float brickHalf = 0.45f;
        for (std::size_t i = 0; i < bricks_.size(); ++i) {
            if (!active_[i]) continue;
            const Vec3 d = bricks_[i] + Vec3(0, brickHalf, 0) - centre;
            if (std::abs(d.x) < half.x + brickHalf && std::abs(d.y) < half.y + brickHalf &&
                std::abs(d.z) < half.z + brickHalf) {
                active_[i] = false;
                ++dug_;
            }
        }
    }
    int dug() const { return dug_; }

  private:
    std::vector<Vec3> bricks_;
    std::vector<bool> active_;
    std::vector<Vec3> route_;
    std::size_t loopStart_ = 0;
    Vec3 start_{};
    Vec3 truck_{};
    std::size_t target_ = 0;
    float speed_ = 5;
    int dug_ = 0;
};

template <class Run>
void runFrames(benchmark::State& state, Run& run) {
    run.load();
    long frame = 0;
    for (auto _ : state) {
        if (++frame % kFramesPerRun == 0) {
            state.PauseTiming();
            run.load();
            state.ResumeTiming();
        }
        run.frame();
    }
}

void BM_DiggingSceneFrame(benchmark::State& state) {
    QuarryScene scene;
    runFrames(state, scene);
}
BENCHMARK(BM_DiggingSceneFrame)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenDigFrame(benchmark::State& state) {
    HandWrittenDigging loop;
    runFrames(state, loop);
}
BENCHMARK(BM_HandWrittenDigFrame)->Unit(benchmark::kMicrosecond);

template <class Run>
double bestSecondsPerRun(Run& run, int rounds) {
    double best = 1e30;
    for (int round = 0; round < rounds; ++round) {
        run.load();
        const auto begin = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFramesPerRun; ++frame) run.frame();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        best = std::min(best, took.count());
    }
    return best;
}

void BM_DiggingRatio(benchmark::State& state) {
    for (auto _ : state) {
        QuarryScene scene;
        HandWrittenDigging loop;
        const double engineSeconds = bestSecondsPerRun(scene, 5);
        const double handSeconds = bestSecondsPerRun(loop, 5);
        state.counters["engine_us_per_frame"] = engineSeconds / kFramesPerRun * 1e6;
        state.counters["hand_written_us_per_frame"] = handSeconds / kFramesPerRun * 1e6;
        state.counters["time_vs_hand_written"] = engineSeconds / handSeconds;  // goal <= 3
        state.counters["bricks_dug_engine"] = scene.dug();
        state.counters["bricks_dug_hand_written"] = loop.dug();
        QuarryScene resumed;
        resumed.resumed = true;
        const double resumedSeconds = bestSecondsPerRun(resumed, 5);
        state.counters["resumed_us_per_frame"] = resumedSeconds / kFramesPerRun * 1e6;
        state.counters["resumed_vs_hand_written"] = resumedSeconds / handSeconds;  // goal <= 3

        scene.load();
        const auto begin = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 60 * 60 * 60; ++frame) scene.frame();
        const std::chrono::duration<double> hour = std::chrono::steady_clock::now() - begin;
        state.counters["virtual_hour_wall_seconds"] = hour.count();
        state.counters["virtual_hour_bricks_dug"] = scene.dug();
    }
}
BENCHMARK(BM_DiggingRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace regolith
