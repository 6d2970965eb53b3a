// The frame builder following change: after any sequence of shows, hides, moves, new parents,
// clones and destructions, the standing meshes it keeps (some in their parent's frame) and the
// meshes it sends draw exactly what a walk of every mesh renderer would; a steady frame rewrites
// no standing slot, the parts of a moving parent ride it (only its matrix is sent, and a part
// is written again only when it moves on it), a moving object without a parent is sent each
// frame, both until they have stood still for a while, and blended ones are always sent.
// Particles are copied in the order a walk of the scene's effects meets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/mesh_renderer.h"
#include "platform/particle_effect.h"
#include "platform/scene_services_registration.h"
#include "platform/ui_test_engine.h"
#include "render/scene_frame_builder.h"

namespace regolith::render {
namespace {

// What one drawn instance looks like, rounded so that the same matrix worked out twice matches.
using Drawn = std::tuple<int, int, int, int, int, int>;

// Red, alpha and the translation column go in as thousandths, so a place of 0.5 becomes 500.
// Rotation, scale, green and blue take no part, so a turned parent shows through where its
// children end up.
Drawn drawnOf(MeshKind mesh, const Color& color, const Mat4& model) {
    auto round = [](float value) { return static_cast<int>(std::lround(value * 1000)); };
    return {static_cast<int>(mesh), round(color.r),    round(color.a),
            round(model[3].x),      round(model[3].y), round(model[3].z)};
}

// Riding parts go through worldModel, so standing and sent instances are compared in world space.
// Sorting drops the order but keeps duplicates: an instance both standing and sent makes the list
// one longer, and the comparison fails.
std::vector<Drawn> builtSet(const RenderFrame& frame) {
    std::vector<Drawn> drawn;
    for (std::uint32_t slot = 0; slot < frame.standing.slots.size(); ++slot)
        if (frame.standing.shown[slot]) {
            const MeshInstance& instance = frame.standing.slots[slot];
            drawn.push_back(
                drawnOf(instance.mesh, instance.material.color, frame.standing.worldModel(slot)));
        }
    for (const MeshInstance& instance : frame.meshes)
        drawn.push_back(drawnOf(instance.mesh, instance.material.color, instance.model));
    std::sort(drawn.begin(), drawn.end());
    return drawn;
}

// The expected answer, worked out from the scene alone with nothing remembered between calls.
// activeInHierarchy leaves out a brick whose wall is hidden even if the brick itself is active.
// The cast needs the renderer's mesh values to be numbered as MeshKind is.
std::vector<Drawn> everyActiveRenderer(Scene& scene) {
    std::vector<Drawn> drawn;
    for (const MeshRenderer& renderer : scene.each<MeshRenderer>())
        if (renderer.object().activeInHierarchy())
            drawn.push_back(drawnOf(static_cast<MeshKind>(renderer.mesh), renderer.color,
                                    renderer.object().worldMatrix()));
    std::sort(drawn.begin(), drawn.end());
    return drawn;
}

// Builder and frame live as long as the test, because what is tested is how one build follows from
// the last.
class SceneFrameBuilderTest : public ::testing::Test, public UiTestEngine {
  protected:
    void SetUp() override {
        registerSceneServices(registry);
        // Each object stands for a case: Ground is a mesh without a parent, Brick2 starts hidden,
        // Truck has no mesh itself but two parts that can ride it, and an alpha of 80 hex, about
        // half, makes Glass blended. FlyingBrick draws nothing until it is cloned.
        loadJson("Site", R"({"objects": [
            {"name": "Ground", "scale": [100, 1, 100],
             "components": [{"type": "MeshRenderer", "mesh": "Plane"}]},
            {"name": "Wall", "children": [
                {"name": "Brick0", "position": [0, 0.5, 0], "components": [{"type": "MeshRenderer"}]},
                {"name": "Brick1", "position": [1, 0.5, 0], "components": [{"type": "MeshRenderer"}]},
                {"name": "Brick2", "position": [2, 0.5, 0], "active": false,
                 "components": [{"type": "MeshRenderer"}]}]},
            {"name": "Truck", "position": [40, 0, 40], "children": [
                {"name": "Cab", "position": [0, 1, 1], "components": [{"type": "MeshRenderer",
                  "color": "#FFCC00FF"}]},
                {"name": "Wheel", "position": [1, 0.5, 0], "components": [{"type": "MeshRenderer",
                  "mesh": "Cylinder"}]}]},
            {"name": "Glass", "position": [5, 1, 5], "components": [{"type": "MeshRenderer",
              "color": "#80C0FF80"}]}],
          "templates": [{"name": "FlyingBrick", "components": [{"type": "MeshRenderer",
              "color": "#C06030FF"}]}]})");
    }

    // The same frame is filled at each call and returned by reference, so a later call overwrites
    // what an earlier one returned.
    RenderFrame& build() {
        builder.build(scene(), ui, {160, 120}, frame);
        return frame;
    }

    SceneFrameBuilder builder;
    RenderFrame frame;
};

TEST_F(SceneFrameBuilderTest, DrawsWhatEveryRendererWouldAfterEachKindOfChange) {
    struct Change {
        const char* what;
        std::function<void(TestEngine&)> make;
    };
    // The changes pile up on one scene, so their order matters: the wheel must be put on the wall
    // before it can be found as Wall/Wheel.
    const std::vector<Change> changes{
        {"nothing", [](TestEngine&) {}},
        {"a brick hidden", [](TestEngine& t) { t.find("Wall/Brick0").setActive(false); }},
        {"a hidden brick shown", [](TestEngine& t) { t.find("Wall/Brick2").setActive(true); }},
        {"the truck driven", [](TestEngine& t) { t.find("Truck").setPosition(Vec3(30, 0, 40)); }},
        {"the truck turned as its wheel turns on it",
         [](TestEngine& t) {
             // 0.92388 and 0.38268 are the cosine and sine of 22.5 degrees, so this is a turn of
             // 45 degrees about y, and the next one about x. The cab at (0, 1, 1) on a truck at
             // (30, 0, 40) lands at about (30.707, 1, 40.707), which the rounded tuple shows.
             t.find("Truck").setRotation(Quat(0.92388f, 0, 0.38268f, 0));
             t.find("Truck/Wheel").setLocalRotation(Quat(0.92388f, 0.38268f, 0, 0));
         }},
        {"the wheel put on the wall",
         [](TestEngine& t) { t.find("Truck/Wheel").setParent(&t.find("Wall")); }},
        {"the wheel taken off as a root",
         [](TestEngine& t) { t.find("Wall/Wheel").setParent(nullptr); }},
        {"a standing brick moved",
         [](TestEngine& t) { t.find("Wall/Brick1").setLocalPosition(Vec3(1, 1.5f, 0)); }},
        {"the wall hidden and shown, moved while hidden",
         [](TestEngine& t) {
             // No build runs between these three calls, so the next one finds the wall shown as
             // before but at z 3; its bricks must not keep their old matrices.
             t.find("Wall").setActive(false);
             t.find("Wall").setPosition(Vec3(0, 0, 3));
             t.find("Wall").setActive(true);
         }},
        {"a flying brick cloned",
         [](TestEngine& t) {
             t.engine().clone(*t.scene().findTemplate("FlyingBrick"), Vec3(3, 2, 1),
                              Quat(1, 0, 0, 0));
         }},
        {"the truck's cab destroyed",
         [](TestEngine& t) { t.engine().destroy(t.find("Truck/Cab")); }},
        {"a brick destroyed and a clone in its slot",
         [](TestEngine& t) {
             // The step lets the destruction go through before the clone is made, so that the
             // clone can take the place left free.
             t.engine().destroy(t.find("Wall/Brick2"));
             t.step();
             t.engine().clone(*t.scene().findTemplate("FlyingBrick"), Vec3(7, 2, 1),
                              Quat(1, 0, 0, 0));
         }},
        {"the truck hidden", [](TestEngine& t) { t.find("Truck").setActive(false); }},
    };
    build();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make(*this);
        step();
        EXPECT_EQ(builtSet(build()), everyActiveRenderer(scene()));
        // No step comes before this second build, so an instance lost or drawn twice one frame
        // late shows up here.
        EXPECT_EQ(builtSet(build()), everyActiveRenderer(scene())) << "and on the next frame";
    }
}

TEST_F(SceneFrameBuilderTest, ASteadyFrameRewritesNothingAndAMovingPartStandsAgainOnceStill) {
    build();
    EXPECT_EQ(frame.meshes.size(), 1u) << "only the blended glass is sent";
    EXPECT_TRUE(build().standing.changed.empty());

    // The truck goes through x 40, 39, 38 and the ground through y 0, -1, -2: the first pass sets
    // the places they already have, the next two move them.
    for (int frameNumber = 0; frameNumber < 3; ++frameNumber) {
        find("Truck").setPosition(Vec3(40.0f - static_cast<float>(frameNumber), 0, 40));
        find("Ground").setPosition(Vec3(0, -static_cast<float>(frameNumber), 0));
        step();
        build();
    }
    EXPECT_EQ(frame.meshes.size(), 2u) << "the ground, a root, each frame, and the glass";
    EXPECT_EQ(builder.ridingCount(), 2u) << "the cab and the wheel ride the truck";
    EXPECT_EQ(builder.anchorCount(), 1u);
    EXPECT_EQ(frame.standing.anchors.at(0), find("Truck").worldMatrix());
    EXPECT_TRUE(build().standing.changed.empty()) << "they left their slots once";

    // Truck and wheel both move before the next build, yet one slot changes: the cab keeps its
    // place on the truck, so the new anchor matrix is enough to carry it.
    find("Truck/Wheel").setLocalRotation(Quat(0.92388f, 0.38268f, 0, 0));
    find("Truck").setPosition(Vec3(30, 0, 40));
    step();
    EXPECT_EQ(build().standing.changed.size(), 1u) << "the wheel turned on the truck";
    EXPECT_EQ(builtSet(frame), everyActiveRenderer(scene()));

    // These are kSettleBuilds - 1 still builds. The truck last moved at the build just before
    // them, so it falls one short; the ground last moved two builds earlier than that, so it has
    // settled by the end of the loop. The single build after it completes the truck's count.
    for (std::uint32_t still = 1; still < SceneFrameBuilder::kSettleBuilds; ++still) build();
    EXPECT_EQ(frame.meshes.size(), 1u) << "the ground stands again";
    EXPECT_EQ(builder.ridingCount(), 2u) << "still for a frame less than it takes";
    build();
    EXPECT_EQ(builder.ridingCount(), 0u);
    EXPECT_EQ(builder.anchorCount(), 0u);
    // The ground is not counted here, since it went back to its slot in an earlier build.
    EXPECT_EQ(frame.standing.changed.size(), 2u) << "the cab and the wheel stand again";
    EXPECT_EQ(builtSet(frame), everyActiveRenderer(scene()));
    find("Truck").setPosition(Vec3(20, 0, 40));
    step();
    build();
    EXPECT_EQ(builder.ridingCount(), 2u) << "and ride again when it drives off";
    EXPECT_EQ(builtSet(frame), everyActiveRenderer(scene()));
}

TEST_F(SceneFrameBuilderTest, ANewSceneOrAnotherFrameIsLaidOutAnew) {
    const std::uint64_t first = build().standing.generation;
    RenderFrame other;
    // The builder stays the same but the frame is new to it, so it cannot send just the changes;
    // the new generation marks a fresh layout.
    builder.build(scene(), ui, {160, 120}, other);
    EXPECT_NE(other.standing.generation, first);
    EXPECT_EQ(builtSet(other), everyActiveRenderer(scene()));

    loadJson("Other",
             R"({"objects": [{"name": "Lone", "components": [{"type": "MeshRenderer"}]}]})");
    builder.build(scene(), ui, {160, 120}, other);
    EXPECT_EQ(builtSet(other), everyActiveRenderer(scene()));
    // The exact count shows that nothing of the first scene is left, and that the two sets are not
    // equal just by being empty.
    EXPECT_EQ(builtSet(other).size(), 1u);
}

// Each effect's particles in one colour of their own: the frame's particles, in order, must be
// those a walk of the effects' pool gives, however the effects lit up, went dark, or took the
// slot of a destroyed one.
TEST_F(SceneFrameBuilderTest, ParticlesComeInTheOrderOfTheEffectsPool) {
    // Both colours are the same, so a particle keeps its effect's colour as it ages. Without
    // playOnAwake an effect begins dark.
    auto effect = [](const char* name, const char* color, bool playOnAwake) {
        return std::string(R"({"name": ")") + name +
               R"(", "components": [{"type": "ParticleEffect", "rate": 240, "lifetime": 100,
               "maxParticles": 6, "color": ")" +
               color + R"(", "colorEnd": ")" + color + R"(", "playOnAwake": )" +
               (playOnAwake ? "true" : "false") + "}]}";
    };
    loadJson("Sparks", R"({"objects": [)" + effect("A", "#FF0000FF", false) + "," +
                           effect("B", "#00FF00FF", true) + "," + effect("C", "#0000FFFF", false) +
                           R"(], "templates": [)" + effect("Spark", "#FFFFFFFF", true) + "]}");
    // The order is kept here, not sorted away as in builtSet, and z helps to tell apart particles
    // of one colour.
    auto walkOfThePool = [&] {
        std::vector<std::tuple<float, float, float, float>> seen;
        for (const ParticleEffect& each : scene().each<ParticleEffect>())
            if (each.hasParticles() && each.object().activeInHierarchy())
                for (const DrawnParticle& particle : each.particles())
                    seen.emplace_back(particle.color.r, particle.color.g, particle.color.b,
                                      particle.position.z);
        return seen;
    };
    auto built = [&] {
        std::vector<std::tuple<float, float, float, float>> seen;
        for (const DrawnParticle& particle : build().particles)
            seen.emplace_back(particle.color.r, particle.color.g, particle.color.b,
                              particle.position.z);
        return seen;
    };
    // B plays from the start, then C, then A, while the pool's order is A, B, C; a builder that
    // appended effects as they lit up would fail at the second change.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"the last played", [&] { component<ParticleEffect>("C").Play(); }},
        {"the first played after it", [&] { component<ParticleEffect>("A").Play(); }},
        {"the middle one destroyed", [&] { engine().destroy(find("B")); }},
        {"a clone in its slot",
         [&] { engine().clone(*scene().findTemplate("Spark"), Vec3(0, 0, 0), Quat(1, 0, 0, 0)); }},
        {"the first hidden", [&] { find("A").setActive(false); }},
        {"the first shown and played again",
         [&] {
             find("A").setActive(true);
             component<ParticleEffect>("A").Play();
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        step();
        EXPECT_EQ(built(), walkOfThePool());
        step();
        EXPECT_EQ(built(), walkOfThePool()) << "and on the next frame";
    }
    // Neighbouring particles of one colour fold into a single entry, so six red ones count once,
    // but an effect split into two runs would be listed twice.
    std::vector<std::tuple<float, float, float>> effectsInOrder;
    for (const auto& [r, g, b, z] : built())
        if (effectsInOrder.empty() || effectsInOrder.back() != std::tuple(r, g, b))
            effectsInOrder.emplace_back(r, g, b);
    EXPECT_EQ(effectsInOrder,
              (std::vector<std::tuple<float, float, float>>{{1, 0, 0}, {1, 1, 1}, {0, 0, 1}}))
        << "red, the clone's white in the middle slot, blue";
}

}  // namespace
}  // namespace regolith::render
