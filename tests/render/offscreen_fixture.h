// A test fixture with an offscreen GL context and a renderer, skipping the test (and saying
// why) where no EGL context can be had, plus pixel access in the renderer's bottom-left
// coordinates.
#pragma once

#include "render/offscreen_context.h"
#include "render/renderer.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <string>
#include <vector>

namespace regolith::render {

struct Rgba {
    int r, g, b, a;
};

inline Rgba toRgba(const Color& color) {
    auto byte = [](float channel) { return static_cast<int>(channel * 255.0f + 0.5f); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

inline bool near(Rgba a, Rgba b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, Rgba c) {
    return out << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

class OffscreenRenderTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override { open(false); }

    void open(bool esOnly) {
        std::string whyNot;
        OffscreenOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.esOnly = esOnly;
        context_ = OffscreenContext::create(options, whyNot);
        if (context_ == nullptr) GTEST_SKIP() << "no offscreen GL context: " << whyNot;
        renderer_ = std::make_unique<Renderer>(*context_, REGOLITH_ASSET_DIR);
    }

    // A frame with the screen size set and one camera at eye looking at target: left-handed
    // as the game's world is, or right-handed as GL's convention is.
    RenderFrame frameLookingAt(Vec3 eye, Vec3 target, Vec3 up = {0, 1, 0},
                               bool rightHanded = false) const {
        RenderFrame frame;
        frame.screenWidth = kWidth;
        frame.screenHeight = kHeight;
        CameraView camera;
        const float aspect = static_cast<float>(kWidth) / kHeight;
        const float fov = glm::radians(45.0f);
        camera.view = rightHanded ? glm::lookAtRH(eye, target, up) : glm::lookAtLH(eye, target, up);
        camera.projection = rightHanded ? glm::perspectiveRH_NO(fov, aspect, 0.1f, 500.0f)
                                        : glm::perspectiveLH_NO(fov, aspect, 0.1f, 500.0f);
        frame.cameras.push_back(camera);
        return frame;
    }

    DrawStats draw(const RenderFrame& frame) {
        const DrawStats stats = renderer_->draw(frame);
        pixels_ = renderer_->readPixels();
        return stats;
    }

    // x from the left, y from the bottom, as the frame's screen positions are.
    Rgba pixel(int x, int y) const {
        const std::size_t at =
            (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
    }

    std::unique_ptr<OffscreenContext> context_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace regolith::render
