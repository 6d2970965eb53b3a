// A small Mars scene with every kind of drawing at once: ground, a quarry of bricks, a
// building going up, two trucks with dust, a floating income label and a UI panel. Checks
// that it reads as intended and writes it as a PNG to look at (to REGOLITH_SAMPLE_PNG when
// set, else the temp folder).
#include "offscreen_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <random>

namespace regolith::render {
namespace {

// Matrices apply from right to left: scale, then yaw, then position. The size is therefore
// measured along the object's own axes, before it is turned.
Mat4 place(Vec3 position, Vec3 scale, float yawDegrees = 0) {
    const Mat4 turned =
        glm::rotate(glm::translate(Mat4(1), position), glm::radians(yawDegrees), Vec3(0, 1, 0));
    return glm::scale(turned, scale);
}

void addTruck(RenderFrame& frame, Vec3 at, float yaw, Color paint) {
    // The base has no scaling, so the positions and sizes of the parts below are in scene units,
    // relative to the truck's spot on the ground. The cab lies toward its +z and the load toward
    // -z.
    const Mat4 base = place(at, Vec3(1), yaw);
    const Color tyre{0.18f, 0.17f, 0.17f, 1}, glass{0.25f, 0.35f, 0.42f, 1};
    auto part = [&](MeshKind mesh, Color color, Vec3 position, Vec3 size) {
        frame.meshes.push_back({mesh, {color, 0}, base * place(position, size)});
    };
    // A blob of shade under the truck grounds it.
    frame.meshes.push_back({MeshKind::Sphere,
                            {{0.2f, 0.08f, 0.04f, 0.35f}, 0},
                            base * place({0, 0.02f, 0}, {3.4f, 0.02f, 6})});
    part(MeshKind::Box, tyre, {0, 0.9f, 0}, {2.2f, 0.5f, 5});
    part(MeshKind::Box, paint, {0, 1.8f, 1.7f}, {2.1f, 1.4f, 1.5f});
    part(MeshKind::Box, glass, {0, 2.05f, 2.46f}, {1.8f, 0.6f, 0.05f});
    part(MeshKind::Box, paint, {0, 1.6f, -0.9f}, {2.3f, 1, 3.1f});
    part(MeshKind::Box, {0.62f, 0.30f, 0.17f, 1}, {0, 2.12f, -0.9f}, {2, 0.1f, 2.8f});
    // Lays the upright cylinder on its side, so that its height becomes the wheel's thickness
    // across the truck.
    const Mat4 axle = glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(0, 0, 1));
    for (int wheel = 0; wheel < 6; ++wheel) {
        // The remainder picks the side and the whole-number division the axle, which gives z -1.8,
        // -0.05 and 1.7. A height of 0.6 is half the wheel's diameter of 1.2, so the wheels just
        // touch the ground.
        const Vec3 position{wheel % 2 ? 1.1f : -1.1f, 0.6f, (wheel / 2) * 1.75f - 1.8f};
        frame.meshes.push_back({MeshKind::Cylinder,
                                {tyre, 0},
                                base * glm::translate(Mat4(1), position) * axle *
                                    glm::scale(Mat4(1), Vec3(1.2f, 0.5f, 1.2f))});
    }
}

void addScene(RenderFrame& frame) {
    frame.fogStart = 30;
    frame.fogEnd = 150;
    frame.meshes.push_back(
        {MeshKind::Plane, {{0.78f, 0.50f, 0.32f, 1}, 0}, place({0, 0, 0}, {600, 1, 600})});
    // The fixed seed gives the same jitter and dust on every run with the same standard library.
    std::mt19937 random(4);
    std::uniform_real_distribution<float> jitter(-0.05f, 0.05f);
    // Layers of 12, 10, 8 and 6 bricks a side make a stepped pile of 344 bricks, 2 units high.
    for (int layer = 0; layer < 4; ++layer) {
        const int side = 12 - layer * 2;
        const float shade = layer % 2 ? 0 : 0.08f;
        for (int i = 0; i < side * side; ++i) {
            // One draw per brick is used for both red and green, so they get lighter or darker
            // together.
            const float j = jitter(random);
            const Color clay{0.72f + shade + j, 0.40f + shade + j * 0.8f, 0.24f + shade / 2, 1};
            // Column and row come from the running index. Subtracting half the side keeps each
            // layer centred on the same point, x -9 and z 10, so each steps in by one brick all
            // round.
            const Vec3 at{(i % side - side / 2.0f) - 8.5f, 0.25f + layer * 0.5f,
                          (i / side - side / 2.0f) + 10.5f};
            frame.meshes.push_back({MeshKind::Box, {clay, 0}, place(at, {0.96f, 0.48f, 0.96f})});
        }
    }
    // The index counts 8 bricks along x, then 6 along z, then 10 courses up: 8 * 6 = 48 bricks to
    // a course.
    for (int i = 0; i < 8 * 10 * 6; ++i) {
        const int x = i % 8, z = (i / 8) % 6, y = i / 48;
        // Dropping the inner bricks leaves a hollow shell of 24 bricks a course. The top course
        // keeps only the corner where x + z is at most 7, so the building looks unfinished.
        if ((x > 0 && x < 7 && z > 0 && z < 5) || (y == 9 && x + z > 7)) continue;
        frame.meshes.push_back(
            {MeshKind::Box,
             {{0.86f, 0.80f, 0.72f, 1}, 0},
             place({6.0f + x, 0.25f + y * 0.5f, 16.0f + z}, {0.98f, 0.49f, 0.98f})});
    }
    // A glowing, see-through brick above the unfinished top course. Its alpha below 1 gives the
    // frame a blended box group, as the shade under the trucks gives a blended sphere group.
    frame.meshes.push_back({MeshKind::Box,
                            {{0.2f, 0.9f, 0.5f, 0.45f}, 0.6f},
                            place({9.5f, 5.5f, 18.5f}, {1, 0.5f, 1})});
    frame.meshes.push_back(
        {MeshKind::Box, {{0.6f, 0.62f, 0.66f, 1}, 0}, place({-4, 3, 28}, Vec3(6))});
    // Centred on the top face of the box, at 3 + 6 / 2 = 6, so only the upper half shows, as a
    // dome.
    frame.meshes.push_back(
        {MeshKind::Sphere, {{0.92f, 0.92f, 0.9f, 1}, 0}, place({-4, 6, 28}, Vec3(5.5f))});
    // The wedge rises toward its +z, and a yaw of -90 turns that toward -x. The ramp thus climbs
    // toward the quarry, and its height of 2 matches the pile.
    frame.meshes.push_back(
        {MeshKind::Wedge, {{0.70f, 0.44f, 0.28f, 1}, 0}, place({-2, 1, 10}, {4, 2, 6}, -90)});
    addTruck(frame, {-2, 0, 4}, 30, {0.95f, 0.70f, 0.18f, 1});
    addTruck(frame, {4, 0, -2}, -20, {0.20f, 0.55f, 0.80f, 1});
    std::uniform_real_distribution<float> spread(-1, 1);
    // Dust trails behind the first truck. The absolute value keeps every puff between 0.5 and 2.5
    // above the ground.
    for (int i = 0; i < 60; ++i)
        frame.particles.push_back({{-2 + spread(random) * 2.5f, 0.5f + std::abs(spread(random)) * 2,
                                    1.5f + spread(random) * 3},
                                   1.2f + spread(random) * 0.5f,
                                   {0.85f, 0.62f, 0.45f, 0.35f},
                                   false});
    // Small bright particles scattered around the glowing brick.
    for (int i = 0; i < 12; ++i)
        frame.particles.push_back(
            {{9.5f + spread(random) * 1.2f, 5.8f + spread(random), 18.5f + spread(random) * 1.2f},
             0.4f,
             {1, 0.8f, 0.4f, 0.9f},
             true});
    frame.labels.push_back(
        {{-3, 4.5f, 2}, "+$25", 1.4f, {1, 0.95f, 0.55f, 1}, {0.25f, 0.12f, 0.05f, 0.9f}});
}

// The four numbers are the box in which the runs are aligned, not the point where the text starts.
// Vertically it is always centred.
UiText text(float x, float y, float width, float height, std::vector<TextRun> runs, float size,
            bool bold, HorizontalAlign align = HorizontalAlign::Center) {
    UiText text;
    text.x = x;
    text.y = y;
    text.width = width;
    text.height = height;
    text.runs = std::move(runs);
    text.pixelSize = size;
    text.bold = bold;
    text.align = align;
    text.verticalAlign = VerticalAlign::Middle;
    return text;
}

const Color kGold{0.98f, 0.78f, 0.30f, 1};
const Color kPanel{0.14f, 0.10f, 0.09f, 0.78f};

// Positions are in pixels of the 540 by 960 picture with y counted from the bottom, so the bar at
// 870 is near the top and the buttons at 24 are at the foot.
void addUi(RenderFrame& frame) {
    frame.ui.push_back(UiRect{20, 870, 500, 70, kPanel, 18});
    frame.ui.push_back(text(40, 870, 300, 70, {{"$ ", kGold}, {"12 480", std::nullopt}}, 34, true,
                            HorizontalAlign::Left));
    frame.ui.push_back(text(300, 870, 200, 70, {{"+25 / brick", Color{0.85f, 0.80f, 0.74f, 1}}}, 20,
                            false, HorizontalAlign::Right));
    frame.ui.push_back(UiRect{440, 760, 80, 80, {0.14f, 0.10f, 0.09f, 0.6f}, 40});
    // Inset by 8 on each side of the backing: 440 + 8 = 448 and 80 - 2 * 8 = 64.
    frame.ui.push_back(UiRect{448, 768, 64, 64, kGold, 32, 0.62f, FillMode::Radial});
    frame.ui.push_back(UiRect{30,
                              160,
                              480,
                              140,
                              {0.10f, 0.07f, 0.06f, 0.7f},
                              16,
                              1,
                              FillMode::Horizontal,
                              2,
                              {kGold.r, kGold.g, kGold.b, 0.8f}});
    // A run without a colour takes the one of the whole text, so only the highlighted words name
    // their own.
    UiText tip = text(40, 160, 460, 140,
                      {{"Rent another truck to haul bricks faster. ", std::nullopt},
                       {"Touch anywhere", kGold},
                       {" to give every truck a short speed boost.", std::nullopt}},
                      24, false);
    frame.ui.push_back(tip);
    const char* names[] = {"INCOME", "SPEED", "RENT A CAR"};
    const char* prices[] = {"$ 150", "$ 420", "$ 2 000"};
    for (int i = 0; i < 3; ++i) {
        // Buttons start at 20, 190 and 360. At 160 wide they leave gaps of 10 and end at 520,
        // which gives the same margin of 20 on both sides.
        const float x = 20.0f + i * 170;
        const bool affordable = i < 2;
        frame.ui.push_back(
            UiRect{x,
                   24,
                   160,
                   120,
                   affordable ? Color{0.96f, 0.58f, 0.22f, 1} : Color{0.45f, 0.40f, 0.38f, 1},
                   22,
                   1,
                   FillMode::Horizontal,
                   3,
                   {0.35f, 0.16f, 0.07f, 1}});
        frame.ui.push_back(UiRect{x + 14, 34, 132, 10, {0.3f, 0.14f, 0.06f, 0.6f}, 5});
        // Drawn after the track and over the same rectangle, with fills of 0.3, 0.55 and 0.8, so
        // the dark track shows where the bar stops.
        frame.ui.push_back(UiRect{x + 14, 34, 132, 10, {1, 0.93f, 0.7f, 1}, 5, 0.3f + i * 0.25f});
        frame.ui.push_back(text(x, 84, 160, 50, {{names[i], std::nullopt}}, 22, true));
        UiText price = text(x, 48, 160, 36, {{prices[i], std::nullopt}}, 20, false);
        // Set on the text as a whole, which works because the price's run brings no colour.
        price.color = affordable ? Color{0.25f, 0.10f, 0.03f, 1} : Color{0.8f, 0.78f, 0.76f, 1};
        frame.ui.push_back(price);
    }
}

TEST(MarsSample, DrawsEveryKindOfThingAndWritesItsPicture) {
    std::string whyNot;
    OffscreenOptions options;
    options.samples = 4;
    auto context = OffscreenContext::create(options, whyNot);
    // A machine without a usable GL context skips the test instead of failing it. This has to come
    // before the renderer, which dereferences the context.
    if (context == nullptr) GTEST_SKIP() << "no offscreen GL context: " << whyNot;
    Renderer renderer(*context, REGOLITH_ASSET_DIR);
    RenderFrame frame;
    CameraView camera;
    camera.view = glm::lookAtLH(Vec3(4, 30, -20), Vec3(0, 0, 8), Vec3(0, 1, 0));
    // The aspect ratio is that of the 540 by 960 picture; the division is done in floating point,
    // since whole numbers would give 0.
    camera.projection = glm::perspectiveLH_NO(glm::radians(50.0f), 540.0f / 960, 0.5f, 400.0f);
    frame.cameras.push_back(camera);
    addScene(frame);
    addUi(frame);

    // Hundreds of bricks must share their calls to reach the total below: five opaque groups, two
    // blended ones, and one call each for particles, labels and UI.
    const DrawStats stats = renderer.draw(frame);
    EXPECT_EQ(renderer.takeGlError(), 0u);
    // Opaque boxes, cylinders, spheres, wedge and plane; see-through boxes and spheres;
    // particles; labels; UI.
    EXPECT_EQ(stats.drawCalls, 10);
    const std::vector<std::uint8_t> pixels = renderer.readPixels();
    auto at = [&](int x, int yFromBottom) {
        // The rows run from the top, with four bytes to a pixel. For x 100 and y 84 that is row
        // 875, pixel 875 * 540 + 100 = 472600 and byte 1890400.
        const std::size_t i = (static_cast<std::size_t>(959 - yFromBottom) * 540 + x) * 4;
        return Rgba{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    };
    // Only the order of the channels is checked, not exact values.
    const Rgba ground = at(270, 400);
    EXPECT_TRUE(ground.r > ground.g && ground.g > ground.b) << "warm ochre ground: " << ground;
    // This point falls in the first button, between the lines of its name and its price. The
    // orange 0.96, 0.58, 0.22 times 255 rounds to 245, 148, 56.
    EXPECT_TRUE(near(at(20 + 80, 24 + 60), {245, 148, 56, 255}, 4)) << "an affordable button";
    // Null when the variable is not set, so it is tested before a path is made from it.
    const char* wanted = std::getenv("REGOLITH_SAMPLE_PNG");
    const std::filesystem::path file =
        wanted ? std::filesystem::path(wanted)
               : std::filesystem::temp_directory_path() / "regolith_mars_sample.png";
    EXPECT_TRUE(renderer.writePng(file)) << file;
    std::cout << "the sample frame is in " << file.string() << "\n";
}

}  // namespace
}  // namespace regolith::render
