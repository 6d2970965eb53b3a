// The game scene with the whole fleet at work, headless: forty carrying trucks drive their routes,
// load by contact in the quarry, unload on their spots and send flying bricks into the buildings,
// beside the digging truck. Beside it the minimal hand-written loop doing the same work over
// arrays: the same number of trucks moved point by point along the same routes, their boxes tested
// against the same contact boxes on a uniform grid, and as many flying bricks as were in the air,
// each flying to its place and staying there. BM_CarryingRatio reports engine time / hand-written
// time (goal <= 3), the flying bricks in the air, the speed-up over real time under that load and
// the heap allocations per engine frame (goal 0); BM_CarryingVirtualHour the wall time of one
// virtual hour of the full fleet and its speed-up over real time; BM_GameFleetMinute the game as
// it runs headless (its session: every frame stage, the stored settings, the publisher SDK) from
// a progress with the whole fleet rented, a player tapping every second, its heap allocations
// per frame, the share of frames that allocate at all, and its speed-up over real time. The two
// frame steps are kept out of line so that an instruction counter can be pointed at them
// (valgrind's callgrind with --collect-atstart=no and --toggle-collect='*FleetScene::frame*' or
// '*HandWrittenFleet::frame*', filtered to BM_CarryingRatio: the instructions of each over
// 3 x 600 frames; see the notes in docs/balance/README.md).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <unordered_map>
#include <vector>

#include "allocation_count.h"
#include "app/game_registration.h"
#include "app/session.h"
#include "carrying/polling_brick.h"
#include "carrying/truck_carry_state_manager.h"
#include "platform/contact_volume.h"
#include "platform/ui_system.h"
#include "support/headless_engine.h"
#include "timed_frames.h"
#include "vehicles/truck_movement.h"

namespace regolith {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 3 * 60;  // the first bricks have reached their places
constexpr int kFramesPerRun = 60 * 10;

// The game scene from the assets, every vehicle of the fleet active from the start.
class FleetScene : public HeadlessEngine {
  public:
    FleetScene() : stages_(makeFrameStages()) {
        registerGame(registry);
        registry.resetStatics();
        std::vector<FrameStage*> stages;
        for (const auto& stage : stages_) stages.push_back(stage.get());
        build(REGOLITH_ASSET_DIR "/scenes", stages).start("SampleScene");
        for (SceneObject* vehicle : find("Fleet").children())
            if (vehicle->getComponent<TruckCarryStateManager>()) {
                vehicle->setActive(true);
                trucks_.push_back(vehicle);
            }
        for (const auto& object : scene().objects())
            if (object->name() == "FlyingBrick" && object->parent() == nullptr)
                bricks_.push_back(object);
    }
    ~FleetScene() override {
        destroyEngine();
        registry.resetStatics();
    }
    [[gnu::noinline]] void frame() { step(1, {}, kDt); }
    // Every truck tied to its building and standing on its spot, unloading.
    void unloadEverywhere() {
        frame();
        for (SceneObject* vehicle : trucks_) {
            auto& truck = *vehicle->getComponent<TruckCarryStateManager>();
            truck.SwitchState(truck.MoveBlackPoint);
            if (!truck.MoveBlackPoint.CurrentGreenPointChild()) continue;
            truck.SwitchState(truck.GreenPointState);
            vehicle->setPosition(truck.MoveBlackPoint.CurrentGreenPointChild()->position());
            truck.SwitchState(truck.buildState);
        }
    }
    int trucks() const { return static_cast<int>(trucks_.size()); }
    int flying() {
        if (bricks_.empty())
            for (const auto& object : scene().objects())
                if (object->getComponent<PollingBrick>() && object->parent() == nullptr &&
                    object->lifeId() != find("Fleet/FlyingBrick").lifeId())
                    bricks_.push_back(object);
        int out = 0;
        for (const SceneObject* brick : bricks_) out += brick->activeSelf() ? 1 : 0;
        return out;
    }

  private:
    std::vector<std::unique_ptr<FrameStage>> stages_;
    std::vector<SceneObject*> trucks_;
    std::vector<SceneObject*> bricks_;
};

Vec3 vec3(const Json& p) {
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

// The same work over plain arrays.
class HandWrittenFleet {
  public:
    HandWrittenFleet(int trucks, int bricks) {
        std::ifstream file(REGOLITH_ASSET_DIR "/scenes/parts/SampleScene.carry.json");
        const Json part = Json::parse(file);
        // One round: a red route, the black route and the white route of the first building.
        for (const Json& object : part["objects"]) {
            const std::string name = object["name"];
            const Json* route = nullptr;
            if (name == "CarryLoading") route = &object["children"][0]["children"][0];
            if (name == "CarryBlack" || name == "CarryWhite") route = &object["children"][0];
            if (route)
                for (const Json& point : (*route)["children"])
                    round_.push_back(vec3(point["position"]));
        }
        // Contact boxes: the quarry's dig bricks and row ends, on a grid of 4-unit cells.
        std::ifstream quarryFile(REGOLITH_ASSET_DIR "/scenes/parts/SampleScene.quarry.json");
        const Json quarry = Json::parse(quarryFile);
        const Vec3 origin = vec3(quarry["objects"][0]["position"]);
        for (const Json& piece : quarry["objects"][0]["children"])
            if (piece["name"] == "GroundLayers")
                for (const Json& layer : piece["children"])
                    for (const Json& row : layer["children"])
                        for (const Json& box : row["children"])
                            file_(origin + vec3(row["position"]) + vec3(box["position"]));
        trucks_.resize(static_cast<std::size_t>(trucks));
        for (std::size_t t = 0; t < trucks_.size(); ++t) {
            trucks_[t].target = (t * 7) % round_.size();
            trucks_[t].position = round_[trucks_[t].target];
        }
        bricks_.resize(static_cast<std::size_t>(bricks));
        for (std::size_t b = 0; b < bricks_.size(); ++b) {
            bricks_[b].position = {-19.0f, 1.2f, 10.0f};
            bricks_[b].target = {-10.0f + static_cast<float>(b % 7),
                                 0.5f + static_cast<float>(b % 5),
                                 12.0f + static_cast<float>(b % 3)};
        }
    }
    [[gnu::noinline]] void frame() {
        for (Truck& truck : trucks_) {
            const Vec3 goal = round_[truck.target];
            truck.position = driveStep(truck.position, goal, 7.0f, kDt);
            if (hasArrived(truck.position, goal, 0.7f))
                truck.target = truck.target + 1 < round_.size() ? truck.target + 1 : 0;
            const TurnResult turn = turnStep(truck.position, truck.rotation, goal, 10, kDt);
            truck.rotation = turn.rotation;
            touches_ += touching(truck.position);
        }
        for (Brick& brick : bricks_) {
            const Vec3 offset = brick.target - brick.position;
            const float length =
                std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
            const Vec3 direction = length > 0.00001f ? offset / length : Vec3(0, 0, 0);
            brick.position += direction * 10.0f * kDt;
            if (distance(brick.position, brick.target) < 0.2f) {
                brick.timer -= kDt;
                if (brick.timer < 0) {
                    brick.timer = 0.3f;
                    brick.position = {-19.0f, 1.2f, 10.0f};
                }
            }
        }
    }
    long touches() const { return touches_; }

  private:
    struct Truck {
        Vec3 position{};
        Quat rotation{1, 0, 0, 0};
        std::size_t target = 0;
    };
    struct Brick {
        Vec3 position{};
        Vec3 target{};
        float timer = 0.3f;
    };
    static long cellKey(int x, int z) { return (static_cast<long>(x) << 32) ^ (z & 0xffffffffL); }
    void file_(Vec3 centre) {
        const int x = static_cast<int>(std::floor(centre.x / 4)),
                  z = static_cast<int>(std::floor(centre.z / 4));
        grid_[cellKey(x, z)].push_back(centre);
    }
    int touching(Vec3 truck) const {
        int found = 0;
        const int x0 = static_cast<int>(std::floor((truck.x - 1.5f) / 4)),
                  x1 = static_cast<int>(std::floor((truck.x + 1.5f) / 4));
        const int z0 = static_cast<int>(std::floor((truck.z - 1.5f) / 4)),
                  z1 = static_cast<int>(std::floor((truck.z + 1.5f) / 4));
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) {
                auto cell = grid_.find(cellKey(x, z));
                if (cell == grid_.end()) continue;
                for (const Vec3& box : cell->second) {
                    const Vec3 d = box - truck;
                    found += std::abs(d.x) < 1.05f && std::abs(d.y) < 1.0f && std::abs(d.z) < 1.35f;
                }
            }
        return found;
    }

    std::vector<Vec3> round_;
    std::vector<Truck> trucks_;
    std::vector<Brick> bricks_;
    std::unordered_map<long, std::vector<Vec3>> grid_;
    long touches_ = 0;
};

void BM_CarryingRatio(benchmark::State& state) {
    for (auto _ : state) {
        FleetScene scene;
        scene.unloadEverywhere();
        secondsFor(scene, kWarmUpFrames);
        const int flying = scene.flying();
        double engineSeconds = 1e30;
        const std::size_t allocationsBefore = allocationsSoFar();
        for (int round = 0; round < 3; ++round)
            engineSeconds = std::min(engineSeconds, secondsFor(scene, kFramesPerRun));
        const std::size_t allocations = allocationsSoFar() - allocationsBefore;
        HandWrittenFleet loop(scene.trucks(), flying);
        double handSeconds = 1e30;
        for (int round = 0; round < 3; ++round)
            handSeconds = std::min(handSeconds, secondsFor(loop, kFramesPerRun));
        state.counters["trucks"] = scene.trucks();
        state.counters["flying_bricks"] = flying;
        state.counters["engine_us_per_frame"] = engineSeconds / kFramesPerRun * 1e6;
        state.counters["hand_written_us_per_frame"] = handSeconds / kFramesPerRun * 1e6;
        state.counters["time_vs_hand_written"] = engineSeconds / handSeconds;  // goal <= 3
        state.counters["speed_up_over_real_time"] = kDt * kFramesPerRun / engineSeconds;
        state.counters["allocations_per_frame"] =
            static_cast<double>(allocations) / (3 * kFramesPerRun);  // goal 0
        benchmark::DoNotOptimize(loop.touches());
    }
}
BENCHMARK(BM_CarryingRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CarryingVirtualHour(benchmark::State& state) {
    for (auto _ : state) {
        FleetScene scene;
        const double seconds = secondsFor(scene, 60 * 60 * 60);
        state.counters["virtual_hour_wall_seconds"] = seconds;
        state.counters["speed_up_over_real_time"] = 3600 / seconds;
        state.counters["buildings_completed"] = scene.settings().getInt("generalIndex");
    }
}
BENCHMARK(BM_CarryingVirtualHour)->Iterations(1)->Unit(benchmark::kMillisecond);

// A progress as the stored settings keep it: the game scene seen, every vehicle rented.
void rentTheWholeFleet(StoredSettings& settings) {
    settings.setInt("scene", 1);
    settings.setInt("truckCount", 39);
    settings.setInt("Buldozer", 8);
    settings.setInt("Truck", 32);
}

void BM_GameFleetMinute(benchmark::State& state) {
    constexpr int kWarmUp = 60 * 60, kMeasured = 60 * 60;
    for (auto _ : state) {
        SessionConfig config;
        config.echoLog = false;
        Session session(config);
        rentTheWholeFleet(session.settings());
        Engine& engine = session.engine();
        const Vec2 screen(540, 960);
        engine.findStage<UiSystem>()->setScreenSize(screen);
        engine.start("SampleScene");
        FrameInput input;
        input.deltaTime = kDt;
        // The autoplay's active player: a tap in the middle of the screen every second.
        int framesAllocating = 0;
        auto run = [&](int frames) {
            for (int frame = 0; frame < frames; ++frame) {
                input.touches.clear();
                const int second = frame % 60;
                if (second < 2)
                    input.touches.push_back({0, second == 0 ? TouchPhase::Began : TouchPhase::Ended,
                                             screen / 2.0f, Vec2(0, 0)});
                input.realTime += kDt;
                const std::size_t before = allocationsSoFar();
                engine.runFrame(input);
                if (allocationsSoFar() != before) ++framesAllocating;
            }
        };
        run(kWarmUp);
        framesAllocating = 0;
        const std::size_t allocationsBefore = allocationsSoFar();
        const auto begin = std::chrono::steady_clock::now();
        run(kMeasured);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        const std::size_t allocations = allocationsSoFar() - allocationsBefore;
        state.counters["scene_objects"] = static_cast<double>(engine.scene().objects().size());
        state.counters["us_per_frame"] = seconds / kMeasured * 1e6;
        state.counters["speed_up_over_real_time"] = kDt * kMeasured / seconds;
        state.counters["allocations_per_frame"] =
            static_cast<double>(allocations) / kMeasured;  // goal 0
        state.counters["frames_allocating"] =
            static_cast<double>(framesAllocating) / kMeasured;  // share of frames, goal 0
        state.counters["buildings_completed"] = engine.settings().getInt("generalIndex");
    }
}
BENCHMARK(BM_GameFleetMinute)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace regolith
