// World labels keep their layout from one frame to the next while their text stays: a label
// whose text changes in place is drawn as if it had been laid out afresh.
#include <cstdint>
#include <vector>

#include "offscreen_fixture.h"

namespace regolith::render {
namespace {

const Color kGreen{0.2f, 0.9f, 0.3f, 1};

TEST_F(OffscreenRenderTest, AWorldLabelWhoseTextChangesIsDrawnAsIfLaidOutAfresh) {
    RenderFrame frame = frameLookingAt({0, 0, -5}, {0, 0, 0});
    frame.labels.push_back({{0, 0, 0}, "+5", 1.5f, kGreen});
    draw(frame);
    const std::vector<std::uint8_t> before = renderer_->readPixels();

    frame.labels[0].text = "+77";
    draw(frame);
    const std::vector<std::uint8_t> changed = renderer_->readPixels();

    RenderFrame empty = frameLookingAt({0, 0, -5}, {0, 0, 0});
    draw(empty);  // nothing kept from the last label
    draw(frame);
    EXPECT_NE(changed, before);
    EXPECT_EQ(changed, renderer_->readPixels());
}

}  // namespace
}  // namespace regolith::render
