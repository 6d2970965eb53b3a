// The engine's frame step over 10,000 scene objects, each with a component that moves it a little
// (reads deltaTime, adds to a float, sets the local position), beside a plain loop over an array
// of structs doing the same. BM_EngineRatio reports engine time / plain time (kept as a record: the
// game steps a few hundred components a frame, not ten thousand; BM_FleetStepOverSoa has the
// goal now) and the heap allocations per frame in steady state (goal 0). Beside them it times a
// hand-written loop over the data a component's step reaches through the engine's API (its object
// and its engine by pointer, the awake test, the object's dirty flag and the test whether a change
// goes further), without any engine: what that path costs before the engine adds its schedule.
// BM_HiddenAndStill gives the cost of a frame over what merely exists: the same 10,000 movers on
// objects hidden before their first frame, and 15,000 contact volumes that never move (goal: next
// to nothing, in ns per frame). BM_CloneAndDestroy clones the floating "+" number the digging UI
// shows, one a frame, each destroying itself when it has faded; once as many live as ever will, it
// reports the heap allocations per clone and destroy (goal 0).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "economy/economy_registration.h"
#include "economy/number_pop_up.h"
#include "platform/contact_system.h"
#include "platform/contact_volume.h"
#include "platform/ui_registration.h"
#include "support/headless_engine.h"

namespace regolith {
namespace {

constexpr int kObjects = 10000;
constexpr int kFrames = 60;
constexpr float kDt = 1.0f / 60.0f;

class Mover : public Component {
  public:
    explicit Mover(float speed) : speed_(speed) {}
    void onUpdate() override {
        travelled_ += speed_ * engine().time().deltaTime;
        object().setLocalPosition(Vec3(travelled_, 0, 0));
    }

  private:
    float speed_;
    float travelled_ = 0;
};

struct PlainMover {
    float speed;
    float travelled = 0;
    Vec3 position{0, 0, 0};
};

struct PlainFrameTime {
    float deltaTime = kDt;
};

// The same work without the engine: the simplest loop a programmer would write.
class PlainMovers {
  public:
    PlainMovers() {
        for (int i = 0; i < kObjects; ++i) movers_.push_back({0.5f + 0.001f * i});
    }
    void runFrames(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            for (PlainMover& mover : movers_) {
                mover.travelled += mover.speed * time_.deltaTime;
                mover.position = Vec3(mover.travelled, 0, 0);
            }
            benchmark::ClobberMemory();
        }
    }

  private:
    std::vector<PlainMover> movers_;
    PlainFrameTime time_;
};

// The component-per-object path by hand, laid out as the engine lays it out: each mover is a
// component-sized record (a vtable pointer, its object, its owner, flags, its own two floats: the
// 64 bytes of the engine's Mover) in one array, its object a 32-byte record in another, as in the
// pools and the object table. The step is the engine Mover's step, written out.
struct PathObject {
    Vec3 position{0, 0, 0};
    bool dirty = true;
    std::uint8_t onChange = 0;  // watched, or has children: a change must reach further
    std::uint8_t flags[10] = {};
    void* details = nullptr;
};
static_assert(sizeof(PathObject) == 32);

struct PathOwner {
    PlainFrameTime time;
};

struct PathMover {
    const void* vtable = nullptr;
    PathObject* object = nullptr;
    PathOwner* owner = nullptr;
    bool awake = true;
    std::uint8_t flags[7] = {};
    std::uint64_t bookkeeping[3] = {};  // type, creation order, liveness: the engine's too
    float speed = 0;
    float travelled = 0;
};
static_assert(sizeof(PathMover) == 64);

// Out of line and opaque, as the engine's: no mover of the benchmark ever calls it.
[[gnu::noinline]] void reachFurther(PathObject& object) {
    benchmark::DoNotOptimize(&object);
}

class HandWrittenPath {
  public:
    HandWrittenPath() : objects_(kObjects), movers_(kObjects) {
        for (int i = 0; i < kObjects; ++i) {
            movers_[i].object = &objects_[i];
            movers_[i].owner = &owner_;
            movers_[i].speed = 0.5f + 0.001f * i;
        }
    }
    void runFrames(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            for (PathMover& mover : movers_) {
                if (!mover.awake) continue;
                mover.travelled += mover.speed * mover.owner->time.deltaTime;
                PathObject& object = *mover.object;
                object.position = Vec3(mover.travelled, 0, 0);
                object.dirty = true;
                if (object.onChange != 0) reachFurther(object);
            }
            benchmark::ClobberMemory();
        }
    }

  private:
    PathOwner owner_;
    std::vector<PathObject> objects_;
    std::vector<PathMover> movers_;
};

// A scene file of its own in a fresh folder under the temporary directory, gone with its fixture
// (declared before the fixture's engine, so it outlives it).
class BenchSceneFolder {
  public:
    BenchSceneFolder(const std::string& scene, const char* json)
        : path_(std::filesystem::temp_directory_path() /
                ("regolith-engine-bench-" + scene + "-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
        std::ofstream(path_ / (scene + ".json")) << json;
    }
    ~BenchSceneFolder() { std::filesystem::remove_all(path_); }
    BenchSceneFolder(const BenchSceneFolder&) = delete;
    BenchSceneFolder& operator=(const BenchSceneFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// An engine over an empty scene into which the movers are created at run time.
class EngineMovers {
  public:
    EngineMovers() : folder_("Movers", R"({"objects": []})") {
        Engine& engine = headless_.build(folder_.path());
        engine.start("Movers");
        for (int i = 0; i < kObjects; ++i)
            engine.createObject("Mover").addComponent<Mover>(0.5f + 0.001f * i);
        runFrames(2);  // past every onStart
    }
    ~EngineMovers() { headless_.destroyEngine(); }
    void runFrames(int frames) { headless_.step(frames, {}, kDt); }

  private:
    BenchSceneFolder folder_;
    HeadlessEngine headless_;
};

// Movers whose objects are hidden before their first frame, and still contact volumes on a grid.
class HiddenAndStill {
  public:
    HiddenAndStill() : folder_("Still", R"({"objects": []})") {
        registerContacts(headless_.registry);
        Engine& engine = headless_.build(folder_.path(), {&contacts_});
        engine.start("Still");
        for (int i = 0; i < kObjects; ++i) {
            SceneObject& object = engine.createObject("Hidden");
            object.addComponent<Mover>(1.0f);
            object.setActive(false);
        }
        for (int i = 0; i < kVolumes; ++i) {
            SceneObject& object = engine.createObject("Brick");
            object.setLocalPosition(Vec3(float(i % 150) * 1.5f, 0, float(i / 150) * 1.5f));
            object.addComponent<ContactVolume>();
        }
        runFrames(2);
    }
    ~HiddenAndStill() { headless_.destroyEngine(); }
    void runFrames(int frames) { headless_.step(frames, {}, kDt); }

    static constexpr int kVolumes = 15000;

  private:
    BenchSceneFolder folder_;
    HeadlessEngine headless_;
    ContactSystem contacts_;
};

void BM_HiddenAndStill(benchmark::State& state) {
    HiddenAndStill scene;
    for (auto _ : state) scene.runFrames(1);  // the time per iteration is the time per frame
}
BENCHMARK(BM_HiddenAndStill)->Unit(benchmark::kNanosecond);

template <class Movers>
void BM_MoverFrames(benchmark::State& state) {
    Movers movers;
    for (auto _ : state) movers.runFrames(kFrames);
    state.SetItemsProcessed(state.iterations() * kFrames * kObjects);
}
BENCHMARK_TEMPLATE(BM_MoverFrames, EngineMovers)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_MoverFrames, PlainMovers)->Unit(benchmark::kMicrosecond);

template <class Movers>
double bestSecondsPerFrame(Movers& movers, double& best) {
    const auto start = std::chrono::steady_clock::now();
    movers.runFrames(kFrames);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    best = std::min(best, elapsed.count() / kFrames);
    return best;
}

// The two take turns, so that a busy moment on the machine hits them alike; each keeps its best.
void BM_EngineRatio(benchmark::State& state) {
    for (auto _ : state) {
        EngineMovers engine;
        PlainMovers plain;
        const std::size_t before = allocationsSoFar();
        engine.runFrames(kFrames);
        const double allocations = double(allocationsSoFar() - before) / kFrames;
        HandWrittenPath path;
        double engineBest = 1e9, plainBest = 1e9, pathBest = 1e9;
        for (int round = 0; round < 20; ++round) {
            bestSecondsPerFrame(engine, engineBest);
            bestSecondsPerFrame(plain, plainBest);
            bestSecondsPerFrame(path, pathBest);
        }
        state.counters["engine_us_per_frame"] = engineBest * 1e6;
        state.counters["plain_us_per_frame"] = plainBest * 1e6;
        state.counters["engine_vs_plain"] = engineBest / plainBest;  // a record, no goal
        state.counters["path_us_per_frame"] = pathBest * 1e6;
        state.counters["path_vs_plain"] = pathBest / plainBest;    // the floor of the path
        state.counters["engine_vs_path"] = engineBest / pathBest;  // what the engine adds
        state.counters["allocations_per_frame"] = allocations;     // goal 0
    }
}
BENCHMARK(BM_EngineRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

// The game's floating number, as its scene file has it, cloned as NumberPopUp::Create does.
class PopUps {
  public:
    PopUps()
        : folder_("PopUps", R"({"objects": [], "templates": [
            {"name": "NumberPopUp", "components": [
                {"type": "UiWorldLabel", "text": "+6", "color": "#FFF35AFF", "fontSize": 2.6},
                {"type": "NumberPopUp", "textMesh": "~"}]}]})") {
        registerUi(headless_.registry);
        registerEconomy(headless_.registry);
        headless_.build(folder_.path()).start("PopUps");
        popUp_ = headless_.scene().findTemplate("NumberPopUp");
    }
    ~PopUps() { headless_.destroyEngine(); }
    void runFrames(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            const Vec3 at(float(frame % 7), 1, float(frame % 5));
            SceneObject& copy = headless_.engine().clone(*popUp_, at, Quat(1, 0, 0, 0));
            copy.getComponent<NumberPopUp>()->SetUp(float(frame % 100));
            headless_.step(1, {}, kDt);
        }
    }

  private:
    BenchSceneFolder folder_;
    HeadlessEngine headless_;
    SceneObject* popUp_ = nullptr;
};

void BM_CloneAndDestroy(benchmark::State& state) {
    for (auto _ : state) {
        PopUps popUps;
        // Each number lives about 2.5 s: after 5 s as many are alive as will ever be at once.
        popUps.runFrames(300);
        constexpr int kCycles = 600;
        const std::size_t before = allocationsSoFar();
        const auto start = std::chrono::steady_clock::now();
        popUps.runFrames(kCycles);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.counters["allocations_per_clone"] = double(allocationsSoFar() - before) / kCycles;
        state.counters["us_per_clone_and_frame"] = took.count() / kCycles * 1e6;
    }
}
BENCHMARK(BM_CloneAndDestroy)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace regolith
