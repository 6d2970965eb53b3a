// `regolith --screenshot` renders a scene offscreen (no display needed) and writes the frame:
// the expected colours are at known pixels.
#define STB_IMAGE_IMPLEMENTATION
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the program through the shell to render one frame to a PNG, loads that file and compares
// two pixels with the expected colours. The size passed on the command line fixes where those
// pixels lie, so the size is checked before they are read.
struct Pixel {
    int r, g, b;
};

TEST(Screenshot, OffscreenFrameShowsTheWidgetOverTheSky) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("regolith-shot-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::path png = folder / "frame.png";
    // Taking both display variables out of the environment makes the run prove that no window
    // system is needed.
    std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + REGOLITH_BINARY +
                          " --screenshot " + png.string() + " --at 0.5 --scene WindowProbe" +
                          " --scene-dir " REGOLITH_TEST_DIR "/app/fixtures --data-dir " +
                          (folder / "data").string() + " --size 540x960 --quiet > " +
                          (folder / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (folder / "out.txt");
    int width = 0, height = 0, channels = 0;
    // The 3 forces three bytes per pixel whatever the PNG holds, and the offset computed below
    // relies on that.
    unsigned char* pixels = stbi_load(png.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(width, 540);
    ASSERT_EQ(height, 960);
    auto at = [&](int x, int y) {  // y from the top, as the PNG stores it
        const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
        return Pixel{p[0], p[1], p[2]};
    };
    // A channel may be off by up to 11, so a wanted 46 accepts 35 to 57.
    auto near = [](Pixel p, Pixel want) {
        return std::abs(p.r - want.r) < 12 && std::abs(p.g - want.g) < 12 &&
               std::abs(p.b - want.b) < 12;
    };
    Pixel button = at(120, 70), sky = at(400, 40);
    EXPECT_TRUE(near(button, {0x2E, 0x7D, 0x32})) << button.r << " " << button.g << " " << button.b;
    EXPECT_TRUE(near(sky, {219, 158, 122})) << sky.r << " " << sky.g << " " << sky.b;
    stbi_image_free(pixels);
    fs::remove_all(folder);
}

}  // namespace
