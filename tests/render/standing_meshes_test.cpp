// The standing meshes kept on the GPU, with their own shadow map drawn again only where they
// change: through a sequence of changes (a brick placed, one dug, one moved across chunks, the
// sun's view moved, a frame the renderer did not see, parts riding a moving anchor) each frame
// looks exactly as the same instances sent as the frame's own meshes do, shadows on, on desktop
// GL and GL ES; and the same again from a renderer on a context that says it is a CPU
// rasteriser, which draws every instance, standing or the frame's, from its matrix in a texture
// instead of instanced draws.
#include "offscreen_fixture.h"

#include <functional>

namespace regolith::render {
namespace {

const Color kSand{0.8f, 0.6f, 0.4f, 1};
const Color kClay{0.7f, 0.4f, 0.25f, 1};

// The offscreen context as a browser's SwiftShader canvas would describe itself.
class SoftwareRasterisedContext final : public GlContext {
  public:
    explicit SoftwareRasterisedContext(GlContext& context) : context_(context) {}
    const GlApi& gl() const override { return context_.gl(); }
    void makeCurrent() override { context_.makeCurrent(); }
    glm::ivec2 drawableSize() const override { return context_.drawableSize(); }
    unsigned drawFramebuffer() const override { return context_.drawFramebuffer(); }
    unsigned readFramebuffer() override { return context_.readFramebuffer(); }
    std::string description() const override { return context_.description(); }
    bool softwareRasterised() const override { return true; }

  private:
    GlContext& context_;
};

struct Drawing {
    bool es;
    bool fetched;  // the renderer under test draws as for a CPU rasteriser
};

class StandingMeshesTest : public OffscreenRenderTest,
                           public ::testing::WithParamInterface<Drawing> {
  protected:
    void SetUp() override {
        open(GetParam().es);
        if (!context_ || !GetParam().fetched) return;
        software_ = std::make_unique<SoftwareRasterisedContext>(*context_);
        renderer_ = std::make_unique<Renderer>(*software_, REGOLITH_ASSET_DIR);
    }
    // The renderer goes before the context it was made on.
    void TearDown() override { renderer_.reset(); }

    // A wall of bricks on sand, seen from above at an angle, the sun low enough to cast long
    // shadows across the chunks.
    RenderFrame site() const {
        RenderFrame frame = frameLookingAt({0, 30, -30}, {0, 0, 0});
        frame.fogStart = 1000;
        frame.fogEnd = 2000;
        frame.light.direction = {1, -0.8f, 0.3f};
        return frame;
    }
    static Mat4 truckAt(Vec3 at, float turn) {
        return glm::rotate(glm::translate(Mat4(1), at), turn, Vec3(0, 1, 0));
    }
    static MeshInstance brick(Vec3 at) {
        return {MeshKind::Box, {kClay, 0}, glm::scale(glm::translate(Mat4(1), at), Vec3(1, 2, 1))};
    }

    // The standing frame drawn, then the same instances sent as meshes; the pixels of both.
    std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> drawBoth(
        const RenderFrame& standing) {
        draw(standing);
        std::vector<std::uint8_t> kept = pixels_;
        RenderFrame immediate = standing;
        immediate.standing = StandingMeshes{};
        for (std::uint32_t slot = 0; slot < standing.standing.slots.size(); ++slot)
            if (standing.standing.shown[slot]) {
                MeshInstance instance = standing.standing.slots[slot];
                instance.model = standing.standing.worldModel(slot);
                immediate.meshes.insert(immediate.meshes.begin(), instance);
            }
        if (!reference_) reference_ = std::make_unique<Renderer>(*context_, REGOLITH_ASSET_DIR);
        reference_->draw(immediate);
        return {kept, reference_->readPixels()};
    }

    using Changes = std::vector<std::pair<const char*, std::function<void()>>>;
    // Each change in turn, as a new build of the standing meshes, drawn both ways.
    void expectEachLooksTheSame(RenderFrame& frame, const Changes& changes) {
        for (const auto& [what, change] : changes) {
            SCOPED_TRACE(what);
            frame.standing.changed.clear();
            ++frame.standing.build;
            change();
            const auto [kept, immediate] = drawBoth(frame);
            ASSERT_EQ(kept.size(), immediate.size());
            int differing = 0;
            for (std::size_t i = 0; i < kept.size(); ++i)
                differing += std::abs(kept[i] - immediate[i]) > 2 ? 1 : 0;
            EXPECT_EQ(differing, 0);
        }
    }

    std::unique_ptr<SoftwareRasterisedContext> software_;
    std::unique_ptr<Renderer> reference_;
};

TEST_P(StandingMeshesTest, EachChangeLooksAsTheSameMeshesSentWithTheFrame) {
    RenderFrame frame = site();
    frame.standing.reset();
    auto place = [&](const MeshInstance& instance) {
        frame.standing.write(frame.standing.add(), instance);
    };
    place({MeshKind::Plane, {kSand, 0}, glm::scale(Mat4(1), Vec3(200))});
    for (int i = 0; i < 12; ++i) place(brick({-30.0f + 5.0f * static_cast<float>(i), 1, 0}));
    frame.meshes.push_back(brick({0, 1, 8}));  // a truck's part: drawn this frame only

    const Changes changes{
        {"laid out", [] {}},
        {"nothing", [] {}},
        {"a brick placed",
         [&] {
             place(brick({2, 1, -6}));
         }},
        {"a brick dug", [&] { frame.standing.hide(3); }},
        {"a brick moved to another chunk",
         [&] {
             frame.standing.write(5, brick({30, 1, -10}));
         }},
        {"the view moved, so the sun's",
         [&] {
             frame.cameras[0].view = glm::lookAtLH(Vec3(5, 30, -30), Vec3(5, 0, 0), Vec3(0, 1, 0));
         }},
        {"a frame not drawn",
         [&] {
             frame.standing.changed.clear();
             ++frame.standing.build;
             frame.standing.hide(7);
         }},
        {"a dug brick back",
         [&] {
             frame.standing.write(3, brick({-15, 1, 0}));
         }},
        {"a truck's parts riding it",
         [&] {
             frame.standing.anchors = {truckAt({-8, 0, 6}, 0.3f), truckAt({12, 0, -4}, 2.0f)};
             const std::uint32_t bed = frame.standing.add();
             frame.standing.write(bed, brick({0, 1, 0}), 0);
             frame.standing.write(frame.standing.add(), brick({0, 1.5f, 1.5f}), 0);
             frame.standing.write(frame.standing.add(), brick({0, 1, 0}), 1);
             frame.standing.write(
                 frame.standing.add(),
                 {MeshKind::Cylinder, {kSand, 0}, glm::translate(Mat4(1), Vec3(1, 0.5f, 1))}, 1);
         }},
        {"the trucks driven",
         [&] {
             frame.standing.anchors = {truckAt({-6, 0, 7}, 0.5f), truckAt({10, 0, -2}, 2.5f)};
         }},
        {"a part moved on its truck",
         [&] {
             frame.standing.write(14, brick({0, 3, -1}), 0);
         }},
        {"a part standing in the world again",
         [&] {
             frame.standing.write(15, brick({-20, 1, 10}));
         }},
        {"a frame not drawn while parts ride",
         [&] {
             frame.standing.changed.clear();
             ++frame.standing.build;
             frame.standing.hide(16);
             frame.standing.anchors[0] = truckAt({-4, 0, 8}, 0.7f);
         }},
    };
    expectEachLooksTheSame(frame, changes);
}

// More instances than a draw of mesh copies holds and than a row of the instances' texture, in
// a chunk and in the frame's own, laid out and then changed. Shadows off: what is tested is
// where each instance's matrix comes from.
TEST_P(StandingMeshesTest, ThousandsOfInstancesLookAsTheSameMeshesSentWithTheFrame) {
    RenderFrame frame = site();
    frame.shadows = false;
    frame.standing.reset();
    auto place = [&](const MeshInstance& instance) {
        frame.standing.write(frame.standing.add(), instance);
    };
    auto at = [](float x, float y, float z, float size) {
        return glm::scale(glm::translate(Mat4(1), Vec3(x, y, z)), Vec3(size));
    };
    place({MeshKind::Plane, {kSand, 0}, glm::scale(Mat4(1), Vec3(200))});
    for (int i = 0; i < 1100; ++i)
        place({MeshKind::Box,
               {i % 3 ? kClay : kSand, 0},
               at(-12.0f + 0.6f * static_cast<float>(i % 40), 0.3f,
                  -14.0f + 0.6f * static_cast<float>(i / 40), 0.4f)});
    for (int i = 0; i < 600; ++i)
        frame.meshes.push_back({MeshKind::Sphere,
                                {i % 2 ? kClay : kSand, 0},
                                at(-8.0f + 0.5f * static_cast<float>(i % 30), 3.0f,
                                   6.0f + 0.5f * static_cast<float>(i / 30), 0.3f)});
    const Changes changes{
        {"laid out", [] {}},
        {"bricks dug and moved",
         [&] {
             frame.standing.hide(700);
             frame.standing.write(1050, {MeshKind::Box, {kSand, 0}, at(14, 0.3f, 0, 1.5f)});
         }},
    };
    expectEachLooksTheSame(frame, changes);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndEs, StandingMeshesTest,
                         ::testing::Values(Drawing{false, false}, Drawing{true, false},
                                           Drawing{false, true}, Drawing{true, true}),
                         [](const auto& test) {
                             return std::string(test.param.es ? "GlEs3" : "Gl33Core") +
                                    (test.param.fetched ? "Fetched" : "");
                         });

}  // namespace
}  // namespace regolith::render
