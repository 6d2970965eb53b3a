// UI rects as the player sees them: corners, partial fills, outlines, submission order.
#include <string>

#include "offscreen_fixture.h"

namespace regolith::render {
namespace {

// Draws UI rects offscreen and reads back single pixels. Each shape case draws one rect into an
// otherwise empty frame and compares the probed pixel with the sky colour, kFill or kRim, while
// the last test stacks rects and text and probes where they overlap. The two colours differ by far
// more than the tolerance of 2 or 3, so one can't pass for the other. y grows upwards: the top
// right quarter is probed at (100, 80), above the centre at y 60.
const Color kFill{0.2f, 0.8f, 0.3f, 1};
const Color kRim{0.1f, 0.1f, 0.6f, 1};

// The values index the array of expected colours in the test body, so both must keep the same
// order.
enum class Seen { Background, Fill, Outline };

struct ShapeCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters and
    // digits, as GoogleTest requires.
    const char* name;
    UiRect rect;
    int x, y;  // the probed pixel
    Seen seen;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class UiShapeTest : public OffscreenRenderTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(UiShapeTest, ProbedPixelShowsTheRightPart) {
    RenderFrame frame;
    frame.screenWidth = kWidth;
    frame.screenHeight = kHeight;
    frame.ui.push_back(GetParam().rect);
    draw(frame);
    const Rgba seen = pixel(GetParam().x, GetParam().y);
    const Color expected[] = {frame.skyColor, kFill, kRim};
    EXPECT_TRUE(near(seen, toRgba(expected[static_cast<int>(GetParam().seen)]), 3)) << seen;
}

// Radius 20 puts the centre of the corner arc at (60, 40), so (41, 21) lies about 27 away and is
// cut off, while (41, 60) is on the straight part of the edge. Radius 500 acts as half the side,
// 40: (45, 25) is about 49 from the centre and shows the background.
UiRect square(float fill = 1, FillMode mode = FillMode::Horizontal, float radius = 0) {
    return UiRect{40, 20, 80, 80, kFill, radius, fill, mode};
}

UiRect outlined() {
    // Half filled, so x 40..80 has the fill and 80..120 stays empty inside the rim. The rim lies
    // within the rect, at x 116..120 on the right, where 118 is probed.
    UiRect rect = square(0.5f);
    rect.outlineWidth = 4;
    rect.outlineColor = kRim;
    return rect;
}

// The square spans x 40..120, y 20..100; its centre is (80, 60).
INSTANTIATE_TEST_SUITE_P(
    Cases, UiShapeTest,
    ::testing::Values(ShapeCase{"SharpCornerFilled", square(), 40, 20, Seen::Fill},
                      ShapeCase{"RoundCornerCutAway", square(1, FillMode::Horizontal, 20), 41, 21,
                                Seen::Background},
                      ShapeCase{"RoundCornerKeepsEdgeMiddle", square(1, FillMode::Horizontal, 20),
                                41, 60, Seen::Fill},
                      ShapeCase{"HugeRadiusIsACircle", square(1, FillMode::Horizontal, 500), 45, 25,
                                Seen::Background},
                      ShapeCase{"EmptyFillShowsNothing", square(0), 80, 60, Seen::Background},
                      ShapeCase{"RadialQuarterTopRight", square(0.25f, FillMode::Radial), 100, 80,
                                Seen::Fill},
                      ShapeCase{"RadialQuarterNotBottomRight", square(0.25f, FillMode::Radial), 100,
                                40, Seen::Background},
                      ShapeCase{"RadialQuarterNotTopLeft", square(0.25f, FillMode::Radial), 60, 80,
                                Seen::Background},
                      ShapeCase{"RadialThreeQuartersBottomLeft", square(0.75f, FillMode::Radial),
                                60, 40, Seen::Fill},
                      ShapeCase{"OutlineAtEdge", outlined(), 118, 60, Seen::Outline},
                      ShapeCase{"OutlineAroundUnfilledPart", outlined(), 80, 98, Seen::Outline},
                      ShapeCase{"FillInsideOutline", outlined(), 60, 60, Seen::Fill},
                      ShapeCase{"UnfilledInsideOutline", outlined(), 100, 60, Seen::Background}),
    [](const auto& test) { return std::string(test.param.name); });

// White full blocks at 40 pixels in the middle of a box at the origin.
UiText centredBlocks(float width, float height, int count) {
    UiText text;
    text.width = width;
    text.height = height;
    std::string blocks;
    for (int i = 0; i < count; ++i) blocks += "\xE2\x96\x88";
    text.runs = {{blocks, std::nullopt}};
    text.align = HorizontalAlign::Center;
    text.verticalAlign = VerticalAlign::Middle;
    text.pixelSize = 40;
    return text;
}

TEST_F(OffscreenRenderTest, LaterUiItemsCoverEarlierOnes) {
    RenderFrame frame;
    frame.screenWidth = kWidth;
    frame.screenHeight = kHeight;
    frame.ui.push_back(UiRect{0, 0, 100, 100, kFill});
    frame.ui.push_back(UiRect{50, 50, 100, 50, kRim});
    frame.ui.push_back(centredBlocks(160, 120, 3));
    frame.ui.push_back(UiRect{0, 0, 20, 20, kRim});
    EXPECT_EQ(draw(frame).drawCalls, 1);
    EXPECT_TRUE(near(pixel(25, 25), toRgba(kFill), 2));
    EXPECT_TRUE(near(pixel(130, 90), toRgba(kRim), 2));
    EXPECT_TRUE(near(pixel(80, 62), {255, 255, 255, 255}, 3)) << "text over both rects";
    EXPECT_TRUE(near(pixel(5, 5), toRgba(kRim), 2)) << "last rect over the first";
}

}  // namespace
}  // namespace regolith::render

namespace regolith::render {
namespace {

// The renderer keeps what it made of the kept items while their revision stays: a new revision
// shows the new items, and this frame's own items come and go over the kept ones.
TEST_F(OffscreenRenderTest, KeptUiItemsAreDrawnAgainOnlyUnderANewRevision) {
    RenderFrame frame;
    frame.screenWidth = kWidth;
    frame.screenHeight = kHeight;
    frame.ui.push_back(UiRect{0, 0, 100, 100, kFill});
    frame.uiKept = 1;
    frame.uiRevision = RenderFrame::uiRevisions();
    draw(frame);
    EXPECT_TRUE(near(pixel(25, 25), toRgba(kFill), 2));

    frame.ui.push_back(UiRect{0, 0, 50, 50, kRim});  // this frame's own
    draw(frame);
    EXPECT_TRUE(near(pixel(25, 25), toRgba(kRim), 2)) << "this frame's item over the kept one";
    EXPECT_TRUE(near(pixel(75, 75), toRgba(kFill), 2));

    frame.clearLists();
    draw(frame);
    EXPECT_TRUE(near(pixel(25, 25), toRgba(kFill), 2)) << "gone with its frame";

    std::get<UiRect>(frame.ui[0]).color = kRim;
    frame.uiRevision = RenderFrame::uiRevisions();
    draw(frame);
    EXPECT_TRUE(near(pixel(75, 75), toRgba(kRim), 2)) << "the kept item rewritten";

    frame.uiRevision = 0;
    std::get<UiRect>(frame.ui[0]).color = kFill;
    draw(frame);
    EXPECT_TRUE(near(pixel(75, 75), toRgba(kFill), 2)) << "no revision: drawn as given";
}

// Under a new revision the items that did not change keep their quads: whatever moved, came or
// went around them, each is drawn where it now is.
TEST_F(OffscreenRenderTest, KeptItemsThatDidNotChangeAreDrawnWhereTheyAreNow) {
    RenderFrame frame;
    frame.screenWidth = kWidth;
    frame.screenHeight = kHeight;
    frame.ui = {UiRect{100, 0, 60, 60, kFill}, centredBlocks(80, 60, 2)};
    frame.uiKept = 2;
    frame.uiRevision = RenderFrame::uiRevisions();
    draw(frame);
    EXPECT_TRUE(near(pixel(40, 30), {255, 255, 255, 255}, 3));

    std::get<UiText>(frame.ui[1]).y = 60;  // the text moves up, the rect stays
    frame.uiRevision = RenderFrame::uiRevisions();
    draw(frame);
    EXPECT_TRUE(near(pixel(40, 90), {255, 255, 255, 255}, 3)) << "the text where it moved";
    EXPECT_TRUE(near(pixel(40, 30), toRgba(frame.skyColor), 3)) << "and not where it was";
    EXPECT_TRUE(near(pixel(130, 30), toRgba(kFill), 2));

    frame.ui.insert(frame.ui.begin(), UiRect{140, 100, 20, 20, kRim});  // all shift one place
    frame.uiKept = 3;
    frame.uiRevision = RenderFrame::uiRevisions();
    draw(frame);
    EXPECT_TRUE(near(pixel(150, 110), toRgba(kRim), 2));
    EXPECT_TRUE(near(pixel(40, 90), {255, 255, 255, 255}, 3));
    EXPECT_TRUE(near(pixel(130, 30), toRgba(kFill), 2));
}

}  // namespace
}  // namespace regolith::render
