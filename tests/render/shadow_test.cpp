// The sun's shadow: where it falls on screen, on desktop GL and GL ES, and the shadow map's
// view covering what the camera sees without crawling as the camera pans.
#include "offscreen_fixture.h"

#include "render/shadow_projection.h"

namespace regolith::render {
namespace {

const Color kSand{0.8f, 0.6f, 0.4f, 1};

// Runs from 0 to 765; alpha is left out.
int brightness(Rgba c) {
    return c.r + c.g + c.b;
}

class ShadowTest : public OffscreenRenderTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override { open(GetParam()); }

    // Looking straight down on sand; the sun at 45 degrees from -x; a box hovering 3 up at the
    // origin throws its shadow 3 along +x.
    RenderFrame hoveringBox(bool shadows) const {
        RenderFrame frame = frameLookingAt({0, 20, 0}, {0, 0, 0}, {0, 0, 1});
        // The ground is about 20 units from the eye, so fog starting at 1000 cannot tint the
        // colours being compared.
        frame.fogStart = 1000;
        frame.fogEnd = 2000;
        frame.light.direction = {1, -1, 0};
        frame.shadows = shadows;
        frame.meshes.push_back({MeshKind::Plane, {kSand, 0}, glm::scale(Mat4(1), Vec3(100))});
        frame.meshes.push_back({MeshKind::Box, {kSand, 0}, glm::translate(Mat4(1), Vec3(0, 3, 0))});
        return frame;
    }

    // Finds the pixel where a world point landed: projecting gives -1 to 1, which is mapped to 0
    // to 1 and then to the frame size. With hoveringBox's camera, (3, 0, 0) is about 21.7 pixels
    // right of the centre, so column 101. The frame must be drawn first, and the point must lie on
    // screen, since pixel() does not check its range.
    Rgba seen(const RenderFrame& frame, Vec3 world) const {
        const CameraView& camera = frame.cameras[0];
        const glm::vec4 clip = camera.projection * camera.view * glm::vec4(world, 1);
        const Vec3 ndc = Vec3(clip) / clip.w;
        return pixel(static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth),
                     static_cast<int>((ndc.y * 0.5f + 0.5f) * kHeight));
    }
};

// The box is one unit wide, so its shadow covers z from -0.5 to 0.5 around x = 3. The point at z =
// 4 is well beside it, and x = -3 is on the sun's side.
TEST_P(ShadowTest, AHoveringBoxShadesTheGroundWhereTheSunCastsItAndNotItself) {
    const RenderFrame frame = hoveringBox(true);
    const DrawStats stats = draw(frame);
    const Rgba inShadow = seen(frame, {3, 0, 0});
    const Rgba sunlit = seen(frame, {-3, 0, 0});
    const Rgba boxTop = seen(frame, {0, 3.5f, 0});
    EXPECT_LT(brightness(inShadow), brightness(sunlit) * 3 / 4) << inShadow << " vs " << sunlit;
    EXPECT_TRUE(near(boxTop, sunlit, 3)) << "the box's top is not shaded by itself: " << boxTop;
    EXPECT_TRUE(near(seen(frame, {3, 0, 4}), sunlit, 3)) << "beside the shadow";
    // The frame holds a plane and a box, both opaque, so each kind is drawn once into the shadow
    // map.
    EXPECT_EQ(stats.shadowDrawCalls, 2) << "one per opaque mesh kind";
}

TEST_P(ShadowTest, TurnedOffTheGroundIsLitTheSameEverywhere) {
    const RenderFrame frame = hoveringBox(false);
    const DrawStats stats = draw(frame);
    EXPECT_TRUE(near(seen(frame, {3, 0, 0}), seen(frame, {-3, 0, 0}), 2));
    EXPECT_EQ(stats.shadowDrawCalls, 0);
}

// Shadows stay switched on here. A level view from 1.6 up takes in the horizon, and the shadow
// pass is expected to be left out as a whole, hence 0 draws.
TEST_P(ShadowTest, AnEyeLevelViewIsLitWithoutTheSunsShadow) {
    RenderFrame frame = hoveringBox(true);
    frame.cameras[0].view = glm::lookAtLH(Vec3(0, 1.6f, -12), Vec3(0, 1.6f, 0), Vec3(0, 1, 0));
    EXPECT_EQ(draw(frame).shadowDrawCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndEs, ShadowTest, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "GlEs3" : "Gl33Core"; });

// The game's camera: high above and behind, tilted down at the quarry.
CameraView siteCamera(Vec3 eye) {
    // Going 44 down for 40 ahead tilts the view about 48 degrees. From (0, 44, -17) its centre
    // meets the ground at z = 23, which is why the points tested lie around there.
    CameraView camera;
    camera.view = glm::lookAtLH(eye, eye + Vec3(0, -44, 40), Vec3(0, 1, 0));
    camera.projection = glm::perspectiveLH_NO(glm::radians(50.0f), 540.0f / 960, 0.3f, 600.0f);
    return camera;
}

// Comparing with w is the same as dividing and testing for -1 to 1, but it also rejects a point
// whose w is negative.
bool insideClip(const Mat4& toClip, Vec3 world) {
    const glm::vec4 clip = toClip * glm::vec4(world, 1);
    return std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w && std::abs(clip.z) <= clip.w;
}

TEST(ShadowProjectionTest, CoversTheGroundInViewAndWhatStandsOnItButNotTheFarDistance) {
    const Vec3 sun = glm::normalize(Vec3(-0.4f, -0.77f, 0.5f));
    const Mat4 toClip = fitSunShadow(siteCamera({0, 44, -17}), sun, 2048);
    // The last point lies 6 below ground level, so the fit has to allow for dug-out ground as
    // well.
    for (Vec3 ground : {Vec3(0, 0, 20), Vec3(-8, 0, 5), Vec3(10, 0, 40), Vec3(0, -6, 25)})
        EXPECT_TRUE(insideClip(toClip, ground)) << ground.x << " " << ground.y << " " << ground.z;
    EXPECT_TRUE(insideClip(toClip, {0, 30, 30})) << "the top of a tall building";
    EXPECT_FALSE(insideClip(toClip, {0, 0, 400})) << "past the shadow distance";
}

// The eye moves by 3.3 and 4.9 units, which is no whole number of texels by design of the numbers.
// If the map followed it exactly, shadow edges would shimmer while the camera pans.
TEST(ShadowProjectionTest, PanningKeepsTheMapOnItsTexelGrid) {
    const Vec3 sun = glm::normalize(Vec3(-0.4f, -0.77f, 0.5f));
    constexpr int kSize = 1024;
    const Mat4 before = fitSunShadow(siteCamera({0, 44, -17}), sun, kSize);
    const Mat4 after = fitSunShadow(siteCamera({3.3f, 44, -12.1f}), sun, kSize);
    const Vec3 point{5, 0, 20};
    // Clip space is 2 wide for kSize texels, so a difference times 1024 / 2 is a shift in texels:
    // 10 / 512 is exactly 10, while 0.01 would be 5.12 and fail. No division by w is made, which
    // relies on the sun's projection being orthographic.
    const glm::vec4 a = before * glm::vec4(point, 1), b = after * glm::vec4(point, 1);
    // The same world point moves across the map by whole texels only.
    for (float shift : {(a.x - b.x) * kSize / 2, (a.y - b.y) * kSize / 2})
        EXPECT_NEAR(shift, std::round(shift), 0.02f);
}

}  // namespace
}  // namespace regolith::render
