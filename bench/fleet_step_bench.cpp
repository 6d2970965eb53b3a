// The game's whole frame step with the fleet of 40 vehicles at work (its session: every frame
// stage), in turn with a structure-of-arrays loop doing the same work at the same counts, read
// off the running game: each truck driven and turned toward its next route point, each moving
// contact volume tested against the quarry's boxes on a grid, each flying brick moved toward its
// place, and every playing particle effect emitting at its rate and ageing its live particles.
// Counter `vs_soa`: game step / loop (goal <= 2.5); with the counts it was measured at and the
// heap allocations per steady game frame (goal 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "allocation_count.h"
#include "app/session.h"
#include "carrying/polling_brick.h"
#include "platform/contact_volume.h"
#include "platform/particle_effect.h"
#include "platform/ui_system.h"
#include "timed_frames.h"
#include "vehicles/truck_movement.h"

namespace regolith {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFramesPerRound = 60;

// Holds the real game behind a frame() call of the same shape as SoaFleet's, so that secondsFor
// can drive either one.
class FleetGame {
  public:
    FleetGame() : session_(SessionConfig{}) {
        StoredSettings& settings = session_.settings();
        // The settings and the screen size go in before start(), so the scene starts with the
        // whole fleet already configured.
        settings.setInt("scene", 1);
        settings.setInt("truckCount", 39);
        settings.setInt("Buldozer", 8);
        settings.setInt("Truck", 32);
        session_.engine().findStage<UiSystem>()->setScreenSize(Vec2(540, 960));
        session_.engine().start("SampleScene");
        input_.deltaTime = kDt;
        // 1,800 frames, or 30 s of game time, pass untimed so that counting and measuring begin
        // with the work under way.
        for (int frame = 0; frame < 30 * 60; ++frame) this->frame();  // bricks in the air
    }
    [[gnu::noinline]] void frame() {
        // The game's clock moves by exactly the step length, however long the frame takes on the
        // machine, so a slow run simulates the same seconds as a fast one.
        input_.realTime += kDt;
        session_.engine().runFrame(input_);
    }
    Scene& scene() { return session_.engine().scene(); }

  private:
    Session session_;
    FrameInput input_;
};

// What one frame of the game moves, counted over a frame of it.
struct FleetCounts {
    int trucks = 0;
    int movingVolumes = 0;
    int flyingBricks = 0;
    // Borrowed from the scene: valid only while the game lives and keeps these effects. SoaFleet
    // reads their settings in its constructor and keeps no pointer.
    std::vector<ParticleEffect*> playing;
    int liveParticles = 0;
};

// Counting moves the game on by 301 frames: one to see which volumes move, then 300 to find the
// peak of flying bricks. Trucks are counted after the first frame, particles after the last.
FleetCounts countFleet(FleetGame& game) {
    FleetCounts counts;
    Scene& scene = game.scene();
    // Positions are stored by value, since the frame about to run changes the originals.
    std::vector<std::pair<const ContactVolume*, Vec3>> before;
    for (const ContactVolume& volume : scene.each<ContactVolume>())
        if (volume.object().activeInHierarchy())
            before.emplace_back(&volume, volume.object().position());
    game.frame();
    // A volume counts only if it was active both before and after the frame; the exact comparison
    // lets even the smallest shift count as movement.
    for (const auto& [volume, position] : before)
        if (volume->object().activeInHierarchy() && volume->object().position() != position)
            ++counts.movingVolumes;
    // A truck is taken to be an active direct child of the object named "Fleet" that has children
    // of its own; an empty child is passed over.
    for (const SceneObject* object : scene.objects())
        if (object->activeInHierarchy() && object->parent() &&
            object->parent()->name() == "Fleet" && object->childCount() > 0)
            ++counts.trucks;
    // Bricks fly in bursts, as trucks unload: the most in the air over a few seconds.
    for (int frame = 0; frame < 5 * 60; ++frame) {
        game.frame();
        int flying = 0;
        for (const PollingBrick& brick : scene.each<PollingBrick>())
            flying += brick.object().activeInHierarchy() ? 1 : 0;
        counts.flyingBricks = std::max(counts.flyingBricks, flying);
    }
    for (ParticleEffect& effect : scene.each<ParticleEffect>()) {
        if (!effect.object().activeInHierarchy()) continue;
        counts.liveParticles += static_cast<int>(effect.particles().size());
        // An effect that has stopped still counts while particles of it remain, because they must
        // still be aged.
        if (effect.isPlaying() || !effect.particles().empty()) counts.playing.push_back(&effect);
    }
    return counts;
}

// The same work over arrays of plain numbers, one array per field.
class SoaFleet {
  public:
    explicit SoaFleet(const FleetCounts& counts) {
        // 24 points 0.26 rad apart span almost a full circle of radius 30, so going from the last
        // point back to the first is a step much like the others.
        for (int point = 0; point < 24; ++point) {
            const float angle = 0.26f * static_cast<float>(point);
            routeX_.push_back(30 * std::cos(angle));
            routeZ_.push_back(30 * std::sin(angle));
        }
        for (int t = 0; t < counts.trucks; ++t) {
            // 7 and 24 share no factor, so the first 24 trucks get different targets (0, 7, 14,
            // 21, 4, ...) and truck 24 shares target 0 with truck 0.
            const auto target = static_cast<std::uint32_t>((t * 7) % routeX_.size());
            truckX_.push_back(routeX_[target]);
            truckZ_.push_back(routeZ_[target] + 3);
            truckYaw_.push_back(0);
            truckTarget_.push_back(target);
        }
        // Contact boxes on 4-unit cells: a quarry of 24 x 24 boxes, one cell list per cell.
        constexpr int kSide = 24;
        // One entry more than there are cells: the boxes of cell c are those from cellStart_[c] up
        // to, not including, cellStart_[c + 1], and the last cell needs an end too.
        cellStart_.assign(kCells * kCells + 1, 0);
        std::vector<std::pair<int, Vec3>> boxes;
        for (int x = 0; x < kSide; ++x)
            for (int z = 0; z < kSide; ++z) {
                const Vec3 centre(static_cast<float>(x) * 2 - 24, 0,
                                  static_cast<float>(z) * 2 - 24);
                boxes.emplace_back(cellOf(centre.x, centre.z), centre);
            }
        // A cell is stored as one range of indices, so its boxes must lie side by side before they
        // are copied into the arrays.
        std::sort(boxes.begin(), boxes.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [cell, centre] : boxes) {
            // Each box is counted one slot after its cell, so the running sum below turns counts
            // into starts. The first filled cell is 330 with 4 boxes: slot 331 holds 4, and after
            // the sum cell 330 covers 0 to 3 and cell 331 starts at 4.
            ++cellStart_[static_cast<std::size_t>(cell) + 1];
            boxX_.push_back(centre.x);
            boxY_.push_back(centre.y);
            boxZ_.push_back(centre.z);
        }
        for (std::size_t cell = 1; cell < cellStart_.size(); ++cell)
            cellStart_[cell] += cellStart_[cell - 1];
        for (int v = 0; v < counts.movingVolumes; ++v) {
            // Rows of 20, 2 units apart: volume 23 stands at x = -14, z = -18.
            volumeX_.push_back(-20 + static_cast<float>(v % 20) * 2);
            volumeZ_.push_back(-20 + static_cast<float>(v / 20) * 2);
        }
        for (int b = 0; b < counts.flyingBricks; ++b) {
            brickX_.push_back(-19);
            brickY_.push_back(1.2f);
            brickZ_.push_back(10);
            // The remainders by 7, 5 and 3 give 105 different goals, so bricks leaving the same
            // spot have flights of different lengths.
            goalX_.push_back(-10.0f + static_cast<float>(b % 7));
            goalY_.push_back(0.5f + static_cast<float>(b % 5));
            goalZ_.push_back(12.0f + static_cast<float>(b % 3));
        }
        for (const ParticleEffect* effect : counts.playing) {
            Emitter emitter;
            emitter.rate = effect->rate;
            emitter.lifetime = effect->lifetime;
            // Each emitter owns a fixed block of maxParticles slots in the shared arrays. With
            // rooms of 100 and 50 the blocks start at 0 and 100. It is kept as an index because
            // the resize below may move the storage.
            emitter.first = static_cast<int>(age_.size());
            emitter.room = effect->maxParticles;
            emitters_.push_back(emitter);
            age_.resize(age_.size() + static_cast<std::size_t>(effect->maxParticles), 0);
            velocityY_.resize(age_.size(), 0);
        }
    }

    [[gnu::noinline]] void frame() {
        for (std::size_t t = 0; t < truckX_.size(); ++t) {
            const Vec3 goal(routeX_[truckTarget_[t]], 0, routeZ_[truckTarget_[t]]);
            const Vec3 at = driveStep(Vec3(truckX_[t], 0, truckZ_[t]), goal, 7.0f, kDt);
            truckX_[t] = at.x;
            truckZ_[t] = at.z;
            // The target moves on only after the step; the turn below still uses the goal the
            // truck drove toward in this frame.
            if (hasArrived(at, goal, 0.7f))
                truckTarget_[t] =
                    (truckTarget_[t] + 1) % static_cast<std::uint32_t>(routeX_.size());
            const float wanted = std::atan2(goal.x - at.x, goal.z - at.z);
            // The turn is limited to 10 rad/s, about 0.167 rad a frame.
            truckYaw_[t] += std::clamp(wanted - truckYaw_[t], -10 * kDt, 10 * kDt);
        }
        for (std::size_t v = 0; v < volumeX_.size(); ++v) {
            volumeX_[v] += 0.01f;
            touches_ += touching(volumeX_[v], volumeZ_[v]);
        }
        for (std::size_t b = 0; b < brickX_.size(); ++b) {
            const float dx = goalX_[b] - brickX_[b], dy = goalY_[b] - brickY_[b],
                        dz = goalZ_[b] - brickZ_[b];
            const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
            // The step is a fraction of the remaining way, at most 10 units/s. From 10 units away
            // it is about 0.0167; from 0.1 away it is 1, which lands on the goal without passing
            // it. The test keeps a brick already at its goal from dividing by zero.
            const float step = length > 0.00001f ? std::min(length, 10 * kDt) / length : 0;
            brickX_[b] += dx * step;
            brickY_[b] += dy * step;
            brickZ_[b] += dz * step;
            // The length is the one from before this move. Sending the brick back in x keeps the
            // number in flight constant.
            if (length < 0.2f) brickX_[b] = -19;
        }
        for (Emitter& emitter : emitters_) {
            float* age = age_.data() + emitter.first;
            float* velocity = velocityY_.data() + emitter.first;
            for (int p = 0; p < emitter.live;) {
                age[p] += kDt;
                velocity[p] -= kDt;
                // Live particles stay packed at the front of the block: a dead one is overwritten
                // by the last live one. p stays put then, because the particle moved into its slot
                // has not been aged in this frame.
                if (age[p] >= emitter.lifetime) {
                    --emitter.live;
                    age[p] = age[emitter.live];
                    velocity[p] = velocity[emitter.live];
                } else {
                    ++p;
                }
            }
            // Fractions carry over between frames: at a rate of 90, about 1.5 fall due each frame,
            // so one and two are emitted in turn.
            emitter.pending += emitter.rate * kDt;
            while (emitter.pending >= 1) {
                emitter.pending -= 1;
                // A full block drops the particle, but its share of pending is already spent, so
                // the loop ends and no backlog builds up.
                if (emitter.live == emitter.room) continue;
                // The unsigned product wraps by definition, and the seed starts at 1, so each run
                // draws the same sequence.
                seed_ = seed_ * 1664525u + 1013904223u;
                age[emitter.live] = 0;
                // The upper 24 bits fit a float exactly, so the scaled result lies in [0, 1) and
                // never rounds up to 1.
                velocity[emitter.live] = static_cast<float>(seed_ >> 8) * 0x1p-24f;
                ++emitter.live;
            }
        }
    }
    long touches() const { return touches_; }

  private:
    static constexpr int kCells = 32;  // 4-unit cells around the origin
    struct Emitter {
        float rate = 0, lifetime = 1, pending = 0;
        int first = 0, room = 0, live = 0;
    };
    static int cellOf(float x, float z) {
        // floor comes before the cast because a cast rounds toward zero: x = -1 belongs in column
        // 15, but would land in 16 with x = 1. The clamp puts anything outside -64 to 64 into an
        // edge cell, so the index stays within the table.
        const int cx = std::clamp(static_cast<int>(std::floor(x / 4)) + kCells / 2, 0, kCells - 1);
        const int cz = std::clamp(static_cast<int>(std::floor(z / 4)) + kCells / 2, 0, kCells - 1);
        return cx * kCells + cz;
    }
    int touching(float x, float z) const {
        int found = 0;
        // Corners 3 units apart on 4-unit cells reach every cell the square overlaps, and the
        // reach tested below is under 1.5, so no near box is missed. A box counts once for each
        // corner in its cell, so the result is a number of hits, not of distinct boxes.
        for (float cornerX : {x - 1.5f, x + 1.5f})
            for (float cornerZ : {z - 1.5f, z + 1.5f}) {
                const auto cell = static_cast<std::size_t>(cellOf(cornerX, cornerZ));
                for (int box = cellStart_[cell]; box < cellStart_[cell + 1]; ++box) {
                    const auto i = static_cast<std::size_t>(box);
                    found += std::abs(boxX_[i] - x) < 1.05f && std::abs(boxY_[i]) < 1.0f &&
                             std::abs(boxZ_[i] - z) < 1.35f;
                }
            }
        return found;
    }

    std::vector<float> routeX_, routeZ_;
    std::vector<float> truckX_, truckZ_, truckYaw_;
    std::vector<std::uint32_t> truckTarget_;
    std::vector<int> cellStart_;
    std::vector<float> boxX_, boxY_, boxZ_;
    std::vector<float> volumeX_, volumeZ_;
    std::vector<float> brickX_, brickY_, brickZ_, goalX_, goalY_, goalZ_;
    std::vector<Emitter> emitters_;
    std::vector<float> age_, velocityY_;
    std::uint32_t seed_ = 1;
    long touches_ = 0;
};

// Rounds of a second of each in turn, so that both see the same load on a shared machine.
void BM_FleetStepOverSoa(benchmark::State& state) {
    FleetGame game;
    const FleetCounts counts = countFleet(game);
    SoaFleet loop(counts);
    // An untimed round, as the emitters start with no live particles and need time to fill.
    secondsFor(loop, kFramesPerRound);
    double gameSeconds = 0, loopSeconds = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = allocationsSoFar();
        gameSeconds += secondsFor(game, kFramesPerRound);
        // Read before the loop takes its turn, so only the game's allocations are counted.
        allocations += allocationsSoFar() - before;
        loopSeconds += secondsFor(loop, kFramesPerRound);
    }
    const double frames = static_cast<double>(state.iterations()) * kFramesPerRound;
    // Both sides ran the same number of frames, so the ratio of the totals is the ratio per frame.
    state.counters["vs_soa"] = gameSeconds / loopSeconds;  // goal <= 2.5
    state.counters["game_us"] = gameSeconds / frames * 1e6;
    state.counters["soa_us"] = loopSeconds / frames * 1e6;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["trucks"] = counts.trucks;
    state.counters["moving_volumes"] = counts.movingVolumes;
    state.counters["flying_bricks"] = counts.flyingBricks;
    state.counters["effects"] = static_cast<double>(counts.playing.size());
    state.counters["live_particles"] = counts.liveParticles;
    // Using the sum keeps the compiler from dropping the contact tests as work without a result.
    benchmark::DoNotOptimize(loop.touches());
}
// The time the library prints per iteration covers a round of both sides; the time of each alone
// is in the counters.
BENCHMARK(BM_FleetStepOverSoa)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace regolith
