// The renderer on an offscreen llvmpipe context: what lands on screen where, and how many
// draw calls it takes.
#include "offscreen_fixture.h"

#include "render/shader_program.h"

#include <filesystem>
#include <fstream>

namespace regolith::render {
namespace {

// With toRgba's scaling by 255 and rounding, this reads back as about (230, 26, 26) where no
// lighting changes it; the blending test below builds its expected numbers on that.
const Color kRed{0.9f, 0.1f, 0.1f, 1};
const Color kBlue{0.1f, 0.2f, 0.9f, 1};
const Color kGreen{0.1f, 0.8f, 0.2f, 1};

// The scale is applied before the translation, so size never moves the box: its centre stays at
// position and it reaches size / 2 to each side. Tests that match a mesh's exact colour build
// their own instance with 1 in place of the 0 after the colour, since the colours of these boxes
// are only checked loosely.
MeshInstance box(Vec3 position, Color color, float size = 1) {
    return {MeshKind::Box, {color, 0}, glm::scale(glm::translate(Mat4(1), position), Vec3(size))};
}

// The single run carries no colour of its own, so it takes the label's. The 60 by 30 box fits the
// 160 pixel wide frame only while x is at most 100.
UiText label(float x, float y, const char* text, Color color) {
    UiText label;
    label.x = x;
    label.y = y;
    label.width = 60;
    label.height = 30;
    label.runs = {{text, std::nullopt}};
    label.color = color;
    label.pixelSize = 20;
    label.bold = true;
    return label;
}

// Alpha plays no part, because near() compares only red, green and blue; the 255 merely fills the
// field. The at + 3 bound keeps the reads inside the buffer, and an empty buffer counts 0.
int countNear(const std::vector<std::uint8_t>& pixels, Rgba target, int tolerance) {
    int count = 0;
    for (std::size_t at = 0; at + 3 < pixels.size(); at += 4)
        if (near({pixels[at], pixels[at + 1], pixels[at + 2], 255}, target, tolerance)) ++count;
    return count;
}

// The small frame the renderer must get right on both desktop GL and GL ES.
class SmallFrameTest : public OffscreenRenderTest, public ::testing::WithParamInterface<bool> {
  protected:
    // This replaces the fixture's own SetUp, so only one context is made per test, for ES when the
    // parameter is true. A skip inside open() also keeps the test body from running, so the body
    // can rely on renderer_.
    void SetUp() override { open(GetParam()); }
};

// One frame takes sky, mesh, rectangle, text, particle and world label through the renderer
// together, then samples pixels where each of the larger ones should be. The order of the checks
// matters little, but all of them need draw() first, as it fills pixels_.
TEST_P(SmallFrameTest, SkyBoxFillRectAndTextLandWhereExpected) {
    RenderFrame frame = frameLookingAt({0, 0, -5}, {0, 0, 0});
    frame.meshes.push_back(box({0, 0, 0}, kRed));
    frame.ui.push_back(UiRect{10, 10, 60, 20, kGreen, 0, 0.5f});
    frame.ui.push_back(label(95, 5, "HI", {1, 1, 1, 1}));
    // A size of 0.01 at 2 units from the eye is about 0.7 of a pixel, so the particle and the
    // label go through the GL error check below while leaving next to no mark on the picture.
    frame.particles.push_back({{0, 0, -3}, 0.01f, kGreen, false});
    frame.labels.push_back({{0, 0, -3}, ".", 0.01f, kGreen});
    draw(frame);
    EXPECT_EQ(renderer_->takeGlError(), 0u) << "GL refused a call";

    EXPECT_TRUE(near(pixel(3, kHeight - 3), toRgba(frame.skyColor), 2)) << pixel(3, kHeight - 3);
    const Rgba centre = pixel(kWidth / 2, kHeight / 2);
    // The box is lit, so its exact shade is not fixed; the checks ask only for a clearly red
    // pixel. Its front face is 4.5 units away, where one unit is about 32 pixels, so it covers the
    // centre with room to spare.
    EXPECT_GT(centre.r, 120) << centre;
    EXPECT_LT(centre.g, centre.r / 3) << centre;
    EXPECT_LT(centre.b, centre.r / 3) << centre;
    // The rectangle spans x 10 to 70 and its last value, 0.5, fills the left half: 10 + 60 * 0.5 =
    // 40. So 15 and 38 must be green, while 42 and 65 must still show the sky.
    EXPECT_TRUE(near(pixel(15, 20), toRgba(kGreen), 2)) << pixel(15, 20);
    EXPECT_TRUE(near(pixel(38, 20), toRgba(kGreen), 2)) << "just left of half";
    EXPECT_TRUE(near(pixel(42, 20), toRgba(frame.skyColor), 2)) << "just right of half";
    EXPECT_TRUE(near(pixel(65, 20), toRgba(frame.skyColor), 2)) << pixel(65, 20);
    // Bold 20 px "HI": two letters of solid white strokes, nothing the size of the box.
    const int white = countNear(pixels_, {255, 255, 255, 255}, 8);
    // The text box holds 60 * 30 = 1800 pixels, so a box filled solid would break the upper limit
    // and missing text would break the lower one.
    EXPECT_GT(white, 40);
    EXPECT_LT(white, 400);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndEs, SmallFrameTest, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "GlEs3" : "Gl33Core"; });

// Colour has to travel with each instance for this to hold: seven shades of box still end up in
// one batch. At 12 triangles a box, 1000 boxes give the 12000 expected.
TEST_F(OffscreenRenderTest, ThousandBricksOfManyColoursAreOneDrawCall) {
    RenderFrame frame = frameLookingAt({0, 20, -40}, {0, 0, 0});
    for (int i = 0; i < 1000; ++i) {
        const float shade = static_cast<float>(i % 7) / 7.0f;
        // i / 40 is an integer division, so the boxes form 25 rows of 40, with x from -20 to 19
        // and z from -12 to 12. The 0.9 size leaves a gap of 0.1 between neighbours.
        frame.meshes.push_back(
            box({i % 40 - 20.0f, 0, i / 40 - 12.0f}, {shade, 0.4f, 0.3f, 1}, 0.9f));
    }
    const DrawStats stats = draw(frame);
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.instances, 1000);
    EXPECT_EQ(stats.triangles, 12000);
}

struct BatchCase {
    const char* name;
    std::vector<MeshInstance> meshes;
    int drawCalls;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const BatchCase& c, std::ostream* os) {
    *os << c.name;
}

class DrawCallTest : public OffscreenRenderTest, public ::testing::WithParamInterface<BatchCase> {};

// Only the count is checked, not the picture. The "Nothing" case still has a camera, so it also
// fixes that clearing the screen does not count as a draw call.
TEST_P(DrawCallTest, OneDrawPerMeshAndBlending) {
    RenderFrame frame = frameLookingAt({0, 0, -5}, {0, 0, 0});
    frame.meshes = GetParam().meshes;
    EXPECT_EQ(draw(frame).drawCalls, GetParam().drawCalls);
}

// The identity transform puts all the meshes of a case on the same spot, which is harmless because
// no pixel is looked at.
MeshInstance of(MeshKind kind, Color color = kRed) {
    return {kind, {color, 0}, Mat4(1)};
}

// Instances are grouped by mesh kind, not by their order in the frame: box, cylinder, box,
// cylinder, sphere makes 3 draws, not 5. An alpha below 1 needs blending and so a draw of its own,
// even for the same kind. MeshKind::Count is no real mesh and must be passed over, leaving the
// wedge's single draw.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawCallTest,
    ::testing::Values(
        BatchCase{"Nothing", {}, 0},
        BatchCase{"BoxesOfTwoColours", {of(MeshKind::Box), of(MeshKind::Box, kBlue)}, 1},
        BatchCase{"InterleavedMeshes",
                  {of(MeshKind::Box), of(MeshKind::Cylinder), of(MeshKind::Box),
                   of(MeshKind::Cylinder), of(MeshKind::Sphere)},
                  3},
        BatchCase{
            "OpaqueAndSeeThroughBoxes", {of(MeshKind::Box), of(MeshKind::Box, {0, 0, 1, 0.5f})}, 2},
        BatchCase{"UnknownMeshSkipped", {of(MeshKind::Count), of(MeshKind::Wedge)}, 1}),
    [](const auto& test) { return std::string(test.param.name); });

// The total of 3 is one draw for the particles, one for the world labels and one for the UI. The
// two particles differ in their last flag, which selects additive blending, so both blend modes
// have to fit in one draw.
TEST_F(OffscreenRenderTest, ParticlesAndLabelsAreOneDrawEachAndUiIsOne) {
    RenderFrame frame = frameLookingAt({0, 0, -5}, {0, 0, 0});
    frame.particles.push_back({{0, 0, 0}, 1, kRed, false});
    frame.particles.push_back({{1, 0, 0}, 1, kGreen, true});
    frame.labels.push_back({{0, 1, 0}, "+5", 0.5f, kGreen});
    frame.labels.push_back({{0, -1, 0}, "+7", 0.5f, kBlue});
    for (int i = 0; i < 4; ++i) {
        // Rectangles and texts alternate on purpose: if they needed separate draws, keeping their
        // order would take 8 calls for the UI alone.
        frame.ui.push_back(UiRect{10.0f * i, 0, 8, 8, kBlue, 2});
        frame.ui.push_back(label(10.0f * i, 20, "ab", kRed));
    }
    EXPECT_EQ(draw(frame).drawCalls, 3);
}

// Outward-wound meshes must survive back-face culling under either handedness of camera.
struct HandednessCase {
    const char* name;
    bool rightHanded;
    // Positive looks down on the plane's front, negative looks up at its back.
    float eyeHeight;
    bool planeSeen;
};

void PrintTo(const HandednessCase& c, std::ostream* os) {
    *os << c.name;
}

class HandednessTest : public OffscreenRenderTest,
                       public ::testing::WithParamInterface<HandednessCase> {};

// The two handednesses give mirror images, which turns the winding of a triangle round on screen.
// A fixed choice of front face would therefore cull the wrong side for one of them, and the cases
// check both sides under both.
TEST_P(HandednessTest, PlaneShowsFromAboveOnly) {
    const HandednessCase& c = GetParam();
    // The eye looks along the y axis, so the up vector has to be z; the default of y would be
    // parallel to the view direction and give no usable view matrix.
    RenderFrame frame = frameLookingAt({0, c.eyeHeight, 0}, {0, 0, 0}, {0, 0, 1});
    if (c.rightHanded) {
        // View and projection must be replaced together. With one left-handed and the other
        // right-handed, the plane would count as behind the camera and never show. The aspect 4 /
        // 3 is the fixture's 160 / 120.
        frame.cameras[0].view = glm::lookAtRH(Vec3(0, c.eyeHeight, 0), Vec3(0), Vec3(0, 0, 1));
        frame.cameras[0].projection =
            glm::perspectiveRH_NO(glm::radians(45.0f), 4.0f / 3, 0.1f, 50.0f);
    }
    frame.meshes.push_back({MeshKind::Plane, {kGreen, 1}, glm::scale(Mat4(1), Vec3(2))});
    draw(frame);
    const Rgba centre = pixel(kWidth / 2, kHeight / 2);
    // The comparison works both ways: a hidden plane fails if the centre is green, whatever colour
    // is there instead.
    EXPECT_EQ(near(centre, toRgba(kGreen), 2), c.planeSeen) << centre;
}

INSTANTIATE_TEST_SUITE_P(Cases, HandednessTest,
                         ::testing::Values(HandednessCase{"LeftHandedAbove", false, 5, true},
                                           HandednessCase{"LeftHandedBelow", false, -5, false},
                                           HandednessCase{"RightHandedAbove", true, 5, true},
                                           HandednessCase{"RightHandedBelow", true, -5, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// Both cameras fill the screen, so the one drawn last decides the centre pixel, and that has to be
// the one with the higher depth. The cameras keep their places in the list while the depths swap,
// so drawing in list order would fail one of the two rounds.
TEST_F(OffscreenRenderTest, CamerasDrawInDepthOrderNotSubmissionOrder) {
    for (auto [redDepth, blueDepth] : {std::pair{1, 0}, std::pair{0, 1}}) {
        RenderFrame frame = frameLookingAt({0, 0, -5}, {0, 0, 0});
        frame.cameras.push_back(frame.cameras[0]);
        // At 5 units the view reaches less than 3 units to either side, so with 50 between the
        // boxes each camera sees only its own: camera 0 the red one, camera 1 the blue one.
        frame.cameras[1].view = glm::lookAtLH(Vec3(50, 0, -5), Vec3(50, 0, 0), Vec3(0, 1, 0));
        frame.cameras[0].depth = redDepth;
        frame.cameras[1].depth = blueDepth;
        frame.meshes = {box({0, 0, 0}, kRed), box({50, 0, 0}, kBlue)};
        draw(frame);
        const Rgba centre = pixel(kWidth / 2, kHeight / 2);
        EXPECT_EQ(centre.r > centre.b, redDepth > blueDepth) << centre;
    }
}

TEST_F(OffscreenRenderTest, ViewportAndDepthOnlyClearOverlayASecondCamera) {
    RenderFrame frame = frameLookingAt({0, 0, -5}, {0, 0, 0});
    // Seen from 30 units away, the near face of the 40 unit red box is 10 units off and fills the
    // whole screen, so any pixel that is not red was changed by the inset.
    frame.meshes = {{MeshKind::Box, {kRed, 1}, glm::scale(Mat4(1), Vec3(40))},
                    {MeshKind::Box, {kBlue, 1}, glm::translate(Mat4(1), Vec3(0, 100, 0))}};
    CameraView inset = frame.cameras[0];
    inset.view = glm::lookAtLH(Vec3(0, 100, -3), Vec3(0, 100, 0), Vec3(0, 1, 0));
    inset.viewport = {0, 0, kWidth / 2, kHeight};
    inset.depth = 1;
    // Clearing only depth keeps the main camera's colours. The blue box covers just the middle of
    // the inset's viewport, so pixel (3, 3) lies inside that viewport and would lose its red if
    // colour were cleared too.
    inset.clear = CameraClear::DepthOnly;
    frame.cameras[0].view = glm::lookAtLH(Vec3(0, 0, -30), Vec3(0), Vec3(0, 1, 0));
    frame.cameras.push_back(inset);
    draw(frame);
    EXPECT_TRUE(near(pixel(kWidth / 4, kHeight / 2), toRgba(kBlue), 2)) << "inset in its viewport";
    EXPECT_TRUE(near(pixel(3, 3), toRgba(kRed), 2)) << "main camera kept around the inset";
    EXPECT_TRUE(near(pixel(kWidth * 3 / 4, kHeight / 2), toRgba(kRed), 2));
}

// Fog, under either handedness of camera.
class FogTest : public OffscreenRenderTest, public ::testing::WithParamInterface<bool> {};

// The near box starts about 4 units from the eye, well before fogStart, and the far one 250 units
// away, past fogEnd but short of the far plane at 500. Only the fog can therefore hide the far
// one.
TEST_P(FogTest, HidesWhatIsBeyondItsEnd) {
    for (auto [distance, fogged] : {std::pair{5.0f, false}, std::pair{300.0f, true}}) {
        RenderFrame frame = frameLookingAt({0, 0, -distance}, {0, 0, 0}, {0, 1, 0}, GetParam());
        frame.fogStart = 20;
        frame.fogEnd = 100;
        frame.fogColor = {0.2f, 0.9f, 0.9f, 1};
        // Scaling the box with the distance, about 1.7 units at 5 and 100 units at 300, keeps it
        // the same size on screen, so the centre pixel is on it both times.
        frame.meshes = {box({0, 0, 0}, kRed, distance / 3)};
        draw(frame);
        EXPECT_EQ(near(pixel(kWidth / 2, kHeight / 2), toRgba(frame.fogColor), 2), fogged)
            << "at " << distance << ": " << pixel(kWidth / 2, kHeight / 2);
    }
}

TEST_P(FogTest, FollowsDepthAcrossATriangleWhoseCornersAreAllFogged) {
    // Eye one unit over the ground, looking level: the horizon is the middle row; the ground
    // a quarter up the screen is 5 units away, six rows under the horizon about 26.
    RenderFrame frame = frameLookingAt({0, 1, 0}, {0, 1, 10}, {0, 1, 0}, GetParam());
    frame.fogStart = 8;
    frame.fogEnd = 20;
    frame.fogColor = {0.2f, 0.9f, 0.9f, 1};
    // Stretched this far, the plane's corners all lie well past fogEnd. Fog worked out at the
    // corners and interpolated would cover the ground at the eye's feet too, so it has to be
    // worked out per pixel: about 5 units is under 8 and clear, about 26 is over 20 and fully
    // fogged.
    frame.meshes = {{MeshKind::Plane, {kRed, 1}, glm::scale(Mat4(1), Vec3(2000, 1, 2000))}};
    draw(frame);
    EXPECT_TRUE(near(pixel(kWidth / 2, kHeight / 4), toRgba(kRed), 3))
        << "near ground is clear: " << pixel(kWidth / 2, kHeight / 4);
    EXPECT_TRUE(near(pixel(kWidth / 2, kHeight / 2 - 6), toRgba(frame.fogColor), 3))
        << "the distance is fogged: " << pixel(kWidth / 2, kHeight / 2 - 6);
}

INSTANTIATE_TEST_SUITE_P(Handedness, FogTest, ::testing::Values(false, true), [](const auto& test) {
    return test.param ? "RightHanded" : "LeftHanded";
});

TEST_F(OffscreenRenderTest, SeeThroughMeshesAndParticlesBlendOverWhatIsBehind) {
    RenderFrame frame = frameLookingAt({0, 0, -5}, {0, 0, 0});
    const Mat4 wall = glm::scale(Mat4(1), Vec3(6, 6, 0.1f));
    // The red wall stands one unit behind the half-transparent blue pane. The thin scale is
    // applied first, so the shift of 1 is not shrunk along with it.
    frame.meshes = {{MeshKind::Box, {kRed, 1}, glm::translate(Mat4(1), Vec3(0, 0, 1)) * wall},
                    {MeshKind::Box, {{0, 0, 1, 0.5f}, 1}, wall}};
    frame.particles = {{{-1.2f, 0, -1}, 1, {0, 1, 0, 1}, true},
                       {{1.2f, 0, -1}, 1, {0, 1, 0, 1}, false}};
    draw(frame);
    // Half of the blue pane over the red wall (230, 26, 26).
    const Rgba behind = pixel(kWidth / 2, kHeight / 4);
    // Red is 230 * 0.5 = 115 and blue is 255 * 0.5 + 26 * 0.5 = 140.5. The sample lies a quarter
    // of the way up, clear of both particles, so it also serves as the background for the checks
    // below.
    EXPECT_NEAR(behind.r, 115, 4) << behind;
    EXPECT_NEAR(behind.b, 140, 4) << behind;
    // 1.2 units aside at 4 units from the eye is 43 pixels at this field of view.
    const Rgba added = pixel(kWidth / 2 - 43, kHeight / 2);
    const Rgba covered = pixel(kWidth / 2 + 43, kHeight / 2);
    EXPECT_GT(added.g, 200) << added;
    EXPECT_NEAR(added.r, behind.r, 6) << "additive keeps what is behind";
    EXPECT_GT(covered.g, 200) << covered;
    EXPECT_LT(covered.r, 20) << "alpha covers what is behind";
}

// The first bytes of the file are enough to tell a real PNG: the signature has the letters PNG
// right after one lead byte, hence signature + 1.
TEST_F(OffscreenRenderTest, WritesAPngOfTheFrameAndRefusesAMissingFolder) {
    draw(frameLookingAt({0, 0, -5}, {0, 0, 0}));
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "regolith_png";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "frame.png";
    ASSERT_TRUE(renderer_->writePng(file));
    std::ifstream in(file, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    // A folder that does not exist is reported by the return value; it is neither created nor
    // answered with an exception.
    EXPECT_FALSE(renderer_->writePng(folder / "missing" / "frame.png"));
    std::filesystem::remove_all(folder);
}

// The calls go to the second context, then the first, then the second again. Each renderer has to
// make its own context current for draw() and for readPixels(); otherwise the blue frame or the
// late read would land in the wrong one.
TEST_F(OffscreenRenderTest, TwoContextsSideBySideEachDrawTheirOwnFrame) {
    std::string whyNot;
    OffscreenOptions small;
    small.width = 32;
    small.height = 32;
    auto other = OffscreenContext::create(small, whyNot);
    ASSERT_NE(other, nullptr) << whyNot;
    // Declared after its context, so it is destroyed first, while the context it refers to still
    // exists.
    Renderer otherRenderer(*other, REGOLITH_ASSET_DIR);
    // This frame has no camera at all and is still expected to come out in its sky colour.
    RenderFrame red;
    red.screenWidth = red.screenHeight = 32;
    red.skyColor = kRed;
    RenderFrame blue = frameLookingAt({0, 0, -5}, {0, 0, 0});
    blue.skyColor = kBlue;
    otherRenderer.draw(red);
    draw(blue);  // the fixture's context, created first
    const std::vector<std::uint8_t> otherPixels = otherRenderer.readPixels();
    ASSERT_EQ(otherPixels.size(), 32u * 32 * 4);
    EXPECT_TRUE(near({otherPixels[0], otherPixels[1], otherPixels[2], 255}, toRgba(kRed), 2));
    EXPECT_TRUE(near(pixel(0, 0), toRgba(kBlue), 2)) << pixel(0, 0);
}

TEST_F(OffscreenRenderTest, RefusesAMissingAssetFolderAndABrokenShaderSayingWhat) {
    // Returns the text of the error that make() throws. If nothing is thrown, the text returned
    // holds none of the fragments searched for, so the check after it fails instead of passing
    // unnoticed.
    auto message = [](auto make) {
        try {
            make();
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string("nothing thrown");
    };
    EXPECT_NE(message([&] { Renderer(*context_, "/no/assets"); }).find("/no/assets/fonts/"),
              std::string::npos);
    const std::string broken = message([&] {
        // Only the vertex source is faulty, by using an undeclared name, so the message has to
        // name both the program and the stage.
        ShaderProgram(context_->gl(), "broken", {"void main() { gl_Position = nonsense; }"},
                      {"void main() {}"});
    });
    EXPECT_NE(broken.find("the broken vertex shader does not compile"), std::string::npos)
        << broken;
}

}  // namespace
}  // namespace regolith::render
