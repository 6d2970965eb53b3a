// Trigger contacts over a quarry: 40 volumes sweep over rows of static bricks for 600 frames.
// The broadphase is set beside the naive loop (every mover against every volume) and the
// simplest fixed grid, all with the same exact tests and the same begin/end count; BM_Ratios
// reports the speed-ups, the growth when the bricks double, and the allocations per step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <numbers>
#include <vector>

#include "allocation_count.h"
#include "platform/contact_broadphase.h"

namespace regolith {
namespace {

constexpr int kMovers = 40;
constexpr int kFrames = 600;  // the movers' paths repeat after this many frames
constexpr int kBricksPerRow = 50;
constexpr float kBrickPitch = 1.05f;
const Vec3 kBrickHalfExtents{0.5f, 0.25f, 0.5f};
constexpr float kCellSize = 2.0f;

// Bricks first (ids 0..n-1), then the movers; a pair is keyed (older << 32 | newer).
struct Quarry {
    std::vector<ContactShape> bricks;
    std::vector<ContactShape> moverPaths;  // frame * kMovers + mover

    const ContactShape& mover(int frame, int index) const {
        return moverPaths[static_cast<std::size_t>((frame % kFrames) * kMovers + index)];
    }
};

// Rows of bricks along Z; the movers always sweep the first 100 rows, so doubling the bricks
// lengthens the quarry without adding work for a finder whose cost follows the movers.
Quarry makeQuarry(int brickCount) {
    Quarry quarry;
    for (int i = 0; i < brickCount; ++i) {
        const Vec3 centre{(i % kBricksPerRow) * kBrickPitch, 0, (i / kBricksPerRow) * kBrickPitch};
        quarry.bricks.push_back(ContactShape::box(centre, {1, 0, 0, 0}, kBrickHalfExtents));
    }
    for (int frame = 0; frame < kFrames; ++frame) {
        const float phase = 2 * std::numbers::pi_v<float> * frame / kFrames;
        for (int i = 0; i < kMovers; ++i) {
            const Vec3 centre{26 + 24 * std::sin(phase * (1 + i % 2) + i), 0.5f,
                              1 + i * 2.5f + 1.5f * std::sin(phase * 3 + i)};
            quarry.moverPaths.push_back(
                i % 2 ? ContactShape::sphere(centre, 0.7f)
                      : ContactShape::box(centre, glm::angleAxis(phase * 4, Vec3{0, 1, 0}),
                                          {0.8f, 0.5f, 1.2f}));
        }
    }
    return quarry;
}

std::uint64_t pairKey(std::size_t older, std::size_t newer) {
    return static_cast<std::uint64_t>(older) << 32 | newer;
}

// What the two baselines share: this frame's overlapping pairs, diffed against the last
// frame's to count begins and ends.
class PairDiff {
  public:
    std::vector<std::uint64_t>& now() { return now_; }
    std::size_t finishFrame() {
        std::sort(now_.begin(), now_.end());
        std::size_t changes = 0;
        auto a = now_.begin(), b = before_.begin();
        while (a != now_.end() || b != before_.end()) {
            if (b == before_.end() || (a != now_.end() && *a < *b)) {
                ++changes, ++a;
            } else if (a == now_.end() || *b < *a) {
                ++changes, ++b;
            } else {
                ++a, ++b;
            }
        }
        now_.swap(before_);
        now_.clear();
        return changes;
    }

  private:
    std::vector<std::uint64_t> now_, before_;
};

void addMoverPairs(const Quarry& quarry, int frame, int i, std::vector<std::uint64_t>& pairs) {
    const std::size_t bricks = quarry.bricks.size();
    for (int j = 0; j < i; ++j)
        if (overlaps(quarry.mover(frame, j), quarry.mover(frame, i)))
            pairs.push_back(pairKey(bricks + j, bricks + i));
}

// Every finder runs frames 1..kFrames; frame kFrames is frame 0 again, so every run after the
// first sees the same motion and the same events.
class BroadphaseFinder {
  public:
    explicit BroadphaseFinder(const Quarry& quarry) : quarry_(quarry), broadphase_(kCellSize) {
        for (const ContactShape& brick : quarry.bricks) broadphase_.add(brick);
        for (int i = 0; i < kMovers; ++i) movers_.push_back(broadphase_.add(quarry.mover(0, i)));
        broadphase_.findContacts(events_);
    }
    std::size_t runFrames() {
        std::size_t eventCount = 0;
        for (int frame = 1; frame <= kFrames; ++frame) {
            for (int i = 0; i < kMovers; ++i) broadphase_.move(movers_[i], quarry_.mover(frame, i));
            events_.clear();
            broadphase_.findContacts(events_);
            eventCount += events_.size();
        }
        return eventCount;
    }

  private:
    const Quarry& quarry_;
    ContactBroadphase broadphase_;
    std::vector<ContactBroadphase::VolumeId> movers_;
    std::vector<ContactBroadphase::ContactEvent> events_;
};

// Static pairs never change, so even the naive loop tests only each mover against everything.
class BruteForceFinder {
  public:
    explicit BruteForceFinder(const Quarry& quarry) : quarry_(quarry) { runFrame(0); }
    std::size_t runFrames() {
        std::size_t eventCount = 0;
        for (int frame = 1; frame <= kFrames; ++frame) eventCount += runFrame(frame);
        return eventCount;
    }

  private:
    std::size_t runFrame(int frame) {
        for (int i = 0; i < kMovers; ++i) {
            const ContactShape& mover = quarry_.mover(frame, i);
            for (std::size_t brick = 0; brick < quarry_.bricks.size(); ++brick)
                if (overlaps(quarry_.bricks[brick], mover))
                    diff_.now().push_back(pairKey(brick, quarry_.bricks.size() + i));
            addMoverPairs(quarry_, frame, i, diff_.now());
        }
        return diff_.finishFrame();
    }

    const Quarry& quarry_;
    PairDiff diff_;
};

// The simplest grid that knows its world: bricks bucketed once by centre in a flat X-Z array,
// each mover testing the bricks of the cells under its bounds widened by a brick's reach.
class MinimalGridFinder {
  public:
    explicit MinimalGridFinder(const Quarry& quarry) : quarry_(quarry) {
        columns_ = static_cast<int>(kBricksPerRow * kBrickPitch / kCellSize) + 1;
        rows_ = static_cast<int>(quarry.bricks.back().centre.z / kCellSize) + 1;
        cells_.resize(static_cast<std::size_t>(columns_ * rows_));
        for (std::size_t brick = 0; brick < quarry.bricks.size(); ++brick) {
            const Vec3 centre = quarry.bricks[brick].centre;
            cells_[cellIndex(column(centre.x), row(centre.z))].push_back(brick);
        }
        runFrame(0);
    }
    std::size_t runFrames() {
        std::size_t eventCount = 0;
        for (int frame = 1; frame <= kFrames; ++frame) eventCount += runFrame(frame);
        return eventCount;
    }

  private:
    int column(float x) const {
        return std::clamp(int(std::floor(x / kCellSize)), 0, columns_ - 1);
    }
    int row(float z) const { return std::clamp(int(std::floor(z / kCellSize)), 0, rows_ - 1); }
    std::size_t cellIndex(int c, int r) const { return static_cast<std::size_t>(r * columns_ + c); }

    std::size_t runFrame(int frame) {
        const float reach = glm::length(kBrickHalfExtents);
        for (int i = 0; i < kMovers; ++i) {
            const ContactShape& mover = quarry_.mover(frame, i);
            const ContactBounds bounds = mover.bounds();
            for (int r = row(bounds.min.z - reach); r <= row(bounds.max.z + reach); ++r)
                for (int c = column(bounds.min.x - reach); c <= column(bounds.max.x + reach); ++c)
                    for (std::size_t brick : cells_[cellIndex(c, r)])
                        if (overlaps(quarry_.bricks[brick], mover))
                            diff_.now().push_back(pairKey(brick, quarry_.bricks.size() + i));
            addMoverPairs(quarry_, frame, i, diff_.now());
        }
        return diff_.finishFrame();
    }

    const Quarry& quarry_;
    int columns_ = 0, rows_ = 0;
    std::vector<std::vector<std::size_t>> cells_;
    PairDiff diff_;
};

const Quarry& quarryOf(int brickCount) {
    static const Quarry normal = makeQuarry(5000);
    static const Quarry doubled = makeQuarry(10000);
    return brickCount == 5000 ? normal : doubled;
}

// One warm-up run, then the allocations of a second run, per step.
template <typename Finder>
double allocationsPerStep(Finder& finder) {
    finder.runFrames();
    const std::size_t before = allocationsSoFar();
    finder.runFrames();
    return double(allocationsSoFar() - before) / kFrames;
}

template <typename Finder>
void BM_Contacts(benchmark::State& state) {
    Finder finder(quarryOf(static_cast<int>(state.range(0))));
    const double allocations = allocationsPerStep(finder);
    std::size_t events = 0;
    for (auto _ : state) events = finder.runFrames();
    state.counters["events_per_600_frames"] = double(events);
    state.counters["allocations_per_step"] = allocations;
}
BENCHMARK_TEMPLATE(BM_Contacts, BroadphaseFinder)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Contacts, MinimalGridFinder)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Contacts, BruteForceFinder)->Arg(5000)->Unit(benchmark::kMillisecond);

// A finder timed over 600 frames, after a warm-up run that also counts its events.
template <typename Finder>
class TimedFinder {
  public:
    explicit TimedFinder(int brickCount) : finder_(quarryOf(brickCount)) {
        events_ = finder_.runFrames();
    }
    void timeOneRun() {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(finder_.runFrames());
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best_ = std::min(best_, elapsed.count());
    }
    double bestSeconds() const { return best_; }
    std::size_t events() const { return events_; }

  private:
    Finder finder_;
    std::size_t events_ = 0;
    double best_ = 1e9;
};

// The fast finders take turns, so that a busy moment on the machine hits them alike; each
// keeps its best run.
void BM_Ratios(benchmark::State& state) {
    for (auto _ : state) {
        TimedFinder<BroadphaseFinder> broad(5000), doubled(10000);
        TimedFinder<MinimalGridFinder> grid(5000);
        TimedFinder<BruteForceFinder> brute(5000);
        for (int round = 0; round < 10; ++round) {
            broad.timeOneRun();
            doubled.timeOneRun();
            grid.timeOneRun();
        }
        brute.timeOneRun();
        if (broad.events() != grid.events() || broad.events() != brute.events())
            state.SkipWithError("the finders disagree on the number of begins and ends");
        const double broadSeconds = broad.bestSeconds();
        state.counters["broadphase_ms_per_600_frames"] = broadSeconds * 1e3;
        state.counters["brute_force_speedup"] = brute.bestSeconds() / broadSeconds;  // >= 10
        state.counters["time_vs_minimal_grid"] = broadSeconds / grid.bestSeconds();  // <= 3
        state.counters["growth_on_doubling_pct"] =
            100 * (doubled.bestSeconds() / broadSeconds - 1);  // < 20
    }
}
BENCHMARK(BM_Ratios)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace regolith
