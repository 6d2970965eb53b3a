// Canvas scaling and rectangle layout on portrait and landscape screens, the draw-order walk
// the renderer reads, and the game's own screens at phone and desktop sizes as a screenshot
// draws them: every rectangle and every line of text on the screen, every text inside its box,
// and every button clear of the screen's edges.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/player_options.h"
#include "platform/scene_load_error.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_label.h"
#include "platform/ui_rect.h"
#include "platform/ui_widget.h"
#include "render/font_set.h"
#include "render/scene_frame_builder.h"
#include "render/text_layout.h"
#include "support/game_engine.h"
#include "ui_test_engine.h"

namespace regolith {
namespace {

// Against the 1080x1920 reference the portrait screen is exactly half in both directions. The
// landscape one has a width ratio of 1.185 and a height ratio of 0.375, so it shows which of them
// a scale was made from.
const Vec2 kPortrait{540, 960};
const Vec2 kLandscape{1280, 720};

// The tolerance of a thousandth of a pixel leaves room for expected values written with four
// decimals, such as 13.3333.
void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3);
    EXPECT_NEAR(actual.size.x, expected.size.x, 1e-3);
    EXPECT_NEAR(actual.size.y, expected.size.y, 1e-3);
}

// One screen and canvas setting with the factor from reference pixels to screen pixels that must
// come out.
struct CanvasScaleCase {
    Vec2 screen;
    UiScreenMatch mode;
    float match;  // read in MatchWidthOrHeight only
    float scale;
};

// A match of 0 takes the width ratio, 1 the height ratio, and between them the ratios are blended
// by their logarithms. At 0.5 that is the root of their product: 1280/1080 times 720/1920 is
// 0.4444, whose root is 2/3. For 2160x1920 it is the root of 2 times 1. Expand takes the smaller
// ratio and ignores the match.
TEST(UiCanvasTest, BlendsWidthAndHeightRatiosInLogSpaceOrExpandsToTheSmallerOne) {
    constexpr auto kBlend = UiScreenMatch::MatchWidthOrHeight;
    constexpr auto kExpand = UiScreenMatch::Expand;
    const CanvasScaleCase cases[] = {
        {kPortrait, kBlend, 0.5f, 0.5f},
        {kLandscape, kBlend, 0.0f, 1280.0f / 1080.0f},
        {kLandscape, kBlend, 1.0f, 720.0f / 1920.0f},
        {kLandscape, kBlend, 0.5f, 2.0f / 3.0f},  // a linear blend would give 0.78
        {{2160, 1920}, kBlend, 0.5f, 1.41421356f},
        {kPortrait, kExpand, 0.0f, 0.5f},
        {kLandscape, kExpand, 0.0f, 720.0f / 1920.0f},  // the height limits
        {{1080, 2340}, kExpand, 1.0f, 1.0f},            // the width limits
        {{400, 960}, kExpand, 0.5f, 400.0f / 1080.0f},  // a blend of 0.5 would cut the sides
    };
    // One canvas serves all the cases, which is why both mode and match are set each time. It
    // needs no scene, and its reference resolution is left at the default.
    UiCanvas canvas;
    for (const auto& each : cases) {
        canvas.setScreenMatchMode(each.mode);
        canvas.setMatchWidthOrHeight(each.match);
        EXPECT_NEAR(canvas.scaleFor(each.screen), each.scale, 1e-5)
            << each.screen.x << "x" << each.screen.y << " match " << each.match
            << (each.mode == kExpand ? " expand" : "");
    }
}

// Position and size are in reference pixels, the expected rectangles in screen pixels from the
// bottom left. Where the anchors differ, size is added to the span between them. In the last case
// on portrait, x is a quarter of 1080 plus 10, so 280, halved to 140; the height is 1920 less 100,
// so 1820, halved to 910.
struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect portrait, landscape;
};

// Reference 1080x1920 at match 0.5: portrait scale 1/2, landscape scale 2/3.
const AnchorCase kAnchorCases[] = {
    {"bottom-left corner",
     {0, 0},
     {0, 0},
     {0, 0},
     {20, 30},
     {200, 100},
     {{10, 15}, {100, 50}},
     {{13.3333f, 20}, {133.3333f, 66.6667f}}},
    {"top-right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-20, -30},
     {200, 100},
     {{430, 895}, {100, 50}},
     {{1133.3333f, 633.3333f}, {133.3333f, 66.6667f}}},
    {"top edge",
     {0.5f, 1},
     {0.5f, 1},
     {0.5f, 1},
     {0, -40},
     {200, 100},
     {{220, 890}, {100, 50}},
     {{573.3333f, 626.6667f}, {133.3333f, 66.6667f}}},
    {"centre, offset",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {60, -80},
     {200, 100},
     {{250, 415}, {100, 50}},
     {{613.3333f, 273.3333f}, {133.3333f, 66.6667f}}},
    {"stretch with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-40, -60},
     {{10, 15}, {520, 930}},
     {{13.3333f, 20}, {1253.3333f, 680}}},
    {"bar stretched along the bottom",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 10},
     {0, 150},
     {{0, 5}, {540, 75}},
     {{0, 6.6667f}, {1280, 100}}},
    {"stretch with a corner pivot",
     {0.25f, 0},
     {0.75f, 1},
     {0, 0},
     {10, 0},
     {0, -100},
     {{140, 0}, {270, 910}},
     {{326.6667f, 0}, {640, 653.3333f}}},
};

// Checks each case twice over, through the component's own screenRect() and through the walk,
// since the two could disagree. The screen size changes while the element stays as it is, so both
// must follow the current screen.
TEST(UiRectTest, AnchorsOnPortraitAndLandscape) {
    UiTestEngine test;
    test.startEmpty();
    SceneObject& canvas = test.engine().createObject("Canvas");
    canvas.addComponent<UiCanvas>();
    for (const auto& each : kAnchorCases) {
        SCOPED_TRACE(each.name);
        SceneObject& element = test.engine().createObject(each.name, &canvas);
        auto& rect = element.addComponent<UiRect>();
        // Gives the element something to draw, so that the walk visits it.
        element.addComponent<UiImage>();
        rect.setAnchors(each.anchorMin, each.anchorMax);
        rect.setPivot(each.pivot);
        rect.setAnchoredPosition(each.position);
        rect.setSizeDelta(each.size);
        for (auto [screen, expected] :
             {std::pair{kPortrait, each.portrait}, std::pair{kLandscape, each.landscape}}) {
            test.ui.setScreenSize(screen);
            expectRectNear(rect.screenRect(), expected);
            // The renderer's walk places it where the component says.
            int seen = 0;
            const auto placed = expected;  // Clang 14 cannot capture a structured binding
            test.ui.forEachElement(test.engine().scene(), [&](const UiElement& visited) {
                if (visited.object != &element) return;
                ++seen;
                expectRectNear(visited.rect, placed);
            });
            // Without this count a walk that left the element out would pass, as no rectangle
            // would have been compared.
            EXPECT_EQ(seen, 1);
        }
        // Takes the finished case out of the walk before the next one joins the same canvas.
        element.setActive(false);
    }
}

// Group and Plain have no UiRect, so Panel must be laid out in the canvas and Corner in Panel.
// With default centre anchors, Panel's 400x200 at half scale is 200x100 around (270, 480), which
// starts at (170, 430). Corner hangs from Panel's top right at (370, 530) and is 20x10, so it
// starts at (350, 520).
TEST(UiRectTest, NestsInTheNearestRectAndSkipsPlainObjects) {
    UiTestEngine test;
    test.startEmpty();
    SceneObject& canvas = test.engine().createObject("Canvas");
    canvas.addComponent<UiCanvas>();
    SceneObject& group = test.engine().createObject("Group", &canvas);
    SceneObject& panel = test.engine().createObject("Panel", &group);
    panel.addComponent<UiRect>().setSizeDelta({400, 200});
    SceneObject& plain = test.engine().createObject("Plain", &panel);
    SceneObject& corner = test.engine().createObject("Corner", &plain);
    auto& cornerRect = corner.addComponent<UiRect>();
    cornerRect.setAnchors({1, 1}, {1, 1});
    cornerRect.setPivot({1, 1});
    cornerRect.setSizeDelta({40, 20});

    expectRectNear(panel.getComponent<UiRect>()->screenRect(), {{170, 430}, {200, 100}});
    expectRectNear(cornerRect.screenRect(), {{350, 520}, {20, 10}});
    // A rectangle on the canvas object itself covers the whole screen, whatever its own default
    // size is.
    expectRectNear(canvas.addComponent<UiRect>().screenRect(), {{0, 0}, kPortrait});
}

// The order is that of the objects in the scene, not the order in which canvases were added:
// Front's elements come before Back's although Back had its canvas first. Parents come before
// their children. A nested canvas keeps its place in the tree, so Overlay is visited between Icon
// and Tail, not after the outer canvas.
TEST(UiSystemTest, WalksCanvasesInSceneOrderDepthFirst) {
    UiTestEngine test;
    test.startEmpty();
    Engine& engine = test.engine();
    // Front comes first in the scene but gets its canvas last.
    SceneObject& front = engine.createObject("Front");
    SceneObject& back = engine.createObject("Back");
    back.addComponent<UiCanvas>();
    engine.createObject("BackImage", &back).addComponent<UiImage>();
    front.addComponent<UiCanvas>();
    SceneObject& panel = engine.createObject("Panel", &front);
    panel.addComponent<UiImage>();
    engine.createObject("Icon", &panel).addComponent<UiImage>();
    SceneObject& overlay = engine.createObject("Overlay", &panel);
    // This small size must have no effect once the object has a canvas of its own; the walk below
    // expects the full screen.
    overlay.addComponent<UiRect>().setSizeDelta({10, 10});
    // Equal to the portrait screen, so the scale here is 1 while the outer canvases have 0.5. That
    // shows whether the nested canvas wrongly inherits or multiplies the scale.
    overlay.addComponent<UiCanvas>().setReferenceResolution({540, 960});
    overlay.addComponent<UiImage>();
    SceneObject& gone = engine.createObject("Gone", &front);
    gone.addComponent<UiImage>();
    engine.createObject("GoneChild", &gone).addComponent<UiImage>();
    // Only the parent is switched off; GoneChild is still active itself and must be skipped along
    // with it.
    gone.setActive(false);
    engine.createObject("Tail", &front).addComponent<UiLabel>();

    std::vector<std::string> order;
    test.ui.forEachElement(engine.scene(), [&](const UiElement& element) {
        order.push_back(element.object->name());
        if (element.object == &overlay) {
            // A canvas below another one covers the screen at its own scale.
            expectRectNear(element.rect, {{0, 0}, kPortrait});
            EXPECT_FLOAT_EQ(element.scale, 1.0f);
        } else {
            EXPECT_FLOAT_EQ(element.scale, 0.5f);
        }
    });
    EXPECT_EQ(order, (std::vector<std::string>{"Panel", "Icon", "Overlay", "Tail", "BackImage"}));
}

// The scale divides the screen by the reference size, so a zero width has no usable result. The
// setter takes the value, and it is the scene checks that refuse it.
TEST(UiCanvasTest, LoadRefusesAnEmptyReferenceResolution) {
    UiTestEngine test;
    test.startEmpty();
    SceneObject& canvas = test.engine().createObject("Canvas");
    canvas.addComponent<UiCanvas>().setReferenceResolution({0, 1920});
    LoadContext context(test.engine().scene(), "canvas.json");
    try {
        // Runs the registered checks by hand on a scene built in code, with the context that
        // supplies the details for an error.
        for (const auto& check : test.registry.sceneChecks()) check(test.engine().scene(), context);
        FAIL() << "a zero reference width was accepted";
    } catch (const SceneLoadError& error) {
        std::string message = error.what();
        // The message has to name both object and field, so that whoever edits the scene can find
        // the bad value.
        EXPECT_NE(message.find("object 'Canvas', field 'UiCanvas.referenceResolution'"),
                  std::string::npos)
            << message;
    }
}

// From a tall phone to a wide one held sideways, with a narrow and a landscape desktop window.
struct ScreenSize {
    const char* name;
    Vec2 size;
};
// The shapes matter more than the sizes: width to height runs from below 1:2 to above 2:1, so on
// some screens the width limits the layout and on others the height.
const ScreenSize kScreens[] = {
    {"tall phone 1080x2340", {1080, 2340}},      {"phone 540x960", {540, 960}},
    {"narrow window 400x960", {400, 960}},       {"square window 900x900", {900, 900}},
    {"landscape window 1280x720", {1280, 720}},  {"landscape phone 2400x1080", {2400, 1080}},
    {"short wide window 1280x480", {1280, 480}},
};

// Buttons stay this far from the screen's edges, in reference pixels of their canvas.
constexpr float kButtonMargin = 24;
// Pens and glyph images are snapped to whole pixels when drawn.
constexpr float kPixel = 2;

// Touching the edge counts as inside, and slack widens the outer rectangle on all four sides. On a
// screen 540 wide with a slack of 2, a right edge at 541.5 passes and one at 543 does not.
bool within(const Rect& inner, const Rect& outer, float slack) {
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max().x <= outer.max().x + slack && inner.max().y <= outer.max().y + slack;
}

std::string describe(const Rect& rect) {
    return "(" + std::to_string(rect.min.x) + ", " + std::to_string(rect.min.y) + ") size (" +
           std::to_string(rect.size.x) + ", " + std::to_string(rect.size.y) + ")";
}

// Lays every drawn text out at the size the renderer draws it, with the shipped fonts, and
// measures its ink: a glyph's own image, not the line's ascent and descent, so that an icon
// drawn with a tall font in a short box counts as fitting while a number past its box does not.
class DrawnText {
  public:
    // Returns the smallest rectangle around the glyph images of a text, in screen pixels, after
    // laying it out with the renderer's own classes. The result also takes in the centre of the
    // text's box.
    Rect ink(const render::UiText& text) {
        const render::Font& font = fonts_.face(text.bold);
        render::TextBox box = render::TextBox::of(text);
        // The drawn size is a whole number of pixels and may differ from the size asked for, so it
        // goes into the box before layout; line breaks and pens then match the images measured
        // below.
        const int pixelSize = layout_.drawnPixelSize(font, text);
        box.pixelSize = static_cast<float>(pixelSize);
        glyphs_.clear();
        layout_.layout(font, text.runs, text.color, box, glyphs_);
        // Both corners start at the box's centre. A text with no ink thus gives an empty rectangle
        // there, which fits the box, and for other texts the extra point cannot push the result
        // past the box's edges.
        Vec2 low{text.x + text.width / 2, text.y + text.height / 2}, high = low;
        for (const render::PlacedGlyph& glyph : glyphs_) {
            const render::GlyphImage& image = imageOf(font, text.bold, glyph.glyph, pixelSize);
            // A glyph without an image, as a space has, leaves no ink and must not widen the
            // result.
            if (image.width == 0) continue;
            // The y axis points up, so top is subtracted and the image extends downwards from
            // there. A pen at y 100 with top -20 and height 25 gives an image from 95 to 120.
            const Vec2 topLeft{std::round(glyph.pen.x) + static_cast<float>(image.left),
                               std::round(glyph.pen.y) - static_cast<float>(image.top)};
            low = glm::min(low, topLeft - Vec2{0, image.height});
            high = glm::max(high, topLeft + Vec2{image.width, 0});
        }
        return {low, high - low};
    }

  private:
    // Rasterizes a glyph once per weight and size. The font is not part of the key, so it must be
    // the face that belongs to bold. The returned reference stays good while more images are
    // added, because a map does not move its entries.
    const render::GlyphImage& imageOf(const render::Font& font, bool bold, int glyph, int size) {
        const auto key = std::tuple{bold, glyph, size};
        auto found = images_.find(key);
        if (found == images_.end())
            found = images_.emplace(key, font.rasterize(glyph, static_cast<float>(size))).first;
        return found->second;
    }

    render::FontSet fonts_{REGOLITH_ASSET_DIR};
    render::TextLayout layout_;
    std::vector<render::PlacedGlyph> glyphs_;
    std::map<std::tuple<bool, int, int>, render::GlyphImage> images_;
};

// Joins the runs of a text for failure messages, without their styles.
std::string textOf(const render::UiText& text) {
    std::string joined;
    for (const TextRun& run : text.runs) joined += run.text;
    return joined;
}

// The scene as it stands, laid out and drawn at every size.
void expectFitsEveryScreen(const GameEngine& game, const std::string& state) {
    // Shared by all calls in the process, so that the fonts are loaded once and glyph images are
    // reused from one screen and test to the next.
    static DrawnText drawnText;
    render::SceneFrameBuilder builder;
    render::RenderFrame frame;
    UiSystem& ui = game.ui();
    // Put back at the end, because the callers go on playing the same game after each check.
    const Vec2 before = ui.screenSize();
    for (const ScreenSize& screenSize : kScreens) {
        SCOPED_TRACE(state + ", " + screenSize.name);
        // Has to come before the build, which lays the frame out from the size the UI system
        // holds.
        ui.setScreenSize(screenSize.size);
        const Rect screen{{0, 0}, screenSize.size};
        builder.build(game.scene(), ui, glm::ivec2(screenSize.size), frame);
        for (const render::UiItem& item : frame.ui) {
            if (const auto* rect = std::get_if<render::UiRect>(&item)) {
                const Rect drawn{{rect->x, rect->y}, {rect->width, rect->height}};
                EXPECT_TRUE(within(drawn, screen, kPixel)) << "a rectangle at " << describe(drawn);
                continue;
            }
            // An item that is not a rectangle has to be a text; std::get throws on anything else,
            // so a new kind of item cannot slip by unchecked.
            const auto& text = std::get<render::UiText>(item);
            const Rect box{{text.x, text.y}, {text.width, text.height}};
            const Rect glyphs = drawnText.ink(text);
            // Two separate checks: a text can fill its box properly while the box itself hangs
            // over the edge of the screen.
            EXPECT_TRUE(within(glyphs, box, kPixel))
                << "\"" << textOf(text) << "\" at " << describe(glyphs) << " passes its box "
                << describe(box);
            EXPECT_TRUE(within(glyphs, screen, kPixel))
                << "\"" << textOf(text) << "\" at " << describe(glyphs) << " is cut off";
        }
        ui.forEachElement(game.scene(), [&](const UiElement& element) {
            // Labels, pictures and switched-off buttons may lie close to the edge; only what the
            // player can press needs the margin.
            if (!element.widget || !element.widget->interactable()) return;
            // A panel's full-screen catcher keeps touches from what lies behind it.
            if (element.rect == screen) return;
            // The margin shrinks and grows with the element's canvas. On 540x960 at scale 0.5 it
            // is 12 pixels, which leaves an area of 516x936 starting at (12, 12).
            const float margin = kButtonMargin * element.scale;
            const Rect inset{{margin, margin}, screenSize.size - 2.0f * margin};
            EXPECT_TRUE(within(element.rect, inset, 0.01f))
                << Scene::pathOf(*element.object) << " at " << describe(element.rect)
                << " is closer than " << margin << " pixels to the edge";
        });
    }
    ui.setScreenSize(before);
}

// Steps the game until the condition holds or the given seconds have passed on the game's own
// clock, so a slow machine does not shorten the wait. The condition is tested before each step: if
// it already holds, the game does not move. A failed ASSERT leaves only this helper, not the
// calling test.
void runUntil(GameEngine& game, const std::function<bool()>& done, double seconds) {
    for (double end = game.clock() + seconds; game.clock() < end && !done();) game.step();
    ASSERT_TRUE(done()) << "not reached in " << seconds << " s";
}

// Longer than any name the site gives a building.
const std::string kLongestBuildingName = "Research Laboratory 12";

// Every screen at both of the player's text sizes.
class ScreenLayoutTest : public ::testing::TestWithParam<bool> {
  protected:
    // Runs before the test body calls start(), so the first screen is already laid out with the
    // chosen text size.
    void SetUp() override {
        game.settings().setInt(PlayerOptions::kTextSizeKey, GetParam() ? 1 : 0);
    }
    GameEngine game;
};

TEST_P(ScreenLayoutTest, TheIntroTheLoadingScreenAndItsFailureFitEveryScreen) {
    game.start("Velkor");
    game.step(30);
    expectFitsEveryScreen(game, "the patron's first line");
    // The contract appears by itself as the intro plays, so the game is run until then rather than
    // for a fixed number of frames.
    runUntil(
        game, [&] { return game.shown("Canvas/Contract"); }, 45);
    expectFitsEveryScreen(game, "the contract over the second line");

    // The click goes straight to the widget and does not depend on where the button lies on the
    // screen.
    game.find("Canvas/Contract/Paper/SignButton")
        .getComponent<UiWidget>()
        ->dispatch(PointerEvent::Click);
    game.step();
    ASSERT_EQ(game.scene().name(), "LoadingScene");
    // Ten frames are well short of the thirty the load takes, so the loading screen is still up to
    // be measured.
    game.step(10);
    ASSERT_EQ(game.scene().name(), "LoadingScene") << "the game scene loads in 30 frames";
    expectFitsEveryScreen(game, "the loading screen");

    // The panel is switched on by hand, so no load has to fail. The reason is a long one with a
    // line break and an object path that has no spaces to wrap at.
    game.find("Canvas/LoadError").setActive(true);
    game.component<UiLabel>("Canvas/LoadError/Reason")
        .setText(
            "\"SampleScene\" could not be loaded.\nSampleScene.city.json: object "
            "'City/Buildings/Building51/Brick1399', field 'MeshRenderer.color': \"#12\" is not a "
            "colour; write \"#RRGGBB\" or \"#RRGGBBAA\"");
    expectFitsEveryScreen(game, "loading failed");
}

// The settings are filled in before start(), so the scene comes up as a late game with wide
// numbers. The later parts depend on each other: the guides show up in turn as time passes, then
// the gear opens the panel, and the panel's button opens the question.
TEST_P(ScreenLayoutTest, TheHudWithLateGameNumbersItsPanelsAndTheGuidesFitEveryScreen) {
    StoredSettings& settings = game.settings();
    settings.setInt("scene", 1);
    settings.setInt("Buldozer", 8);
    settings.setInt("Truck", 32);
    // Seven significant digits and an exponent: the longest texts a number takes.
    settings.setFloat("score", -1.234567e15f);
    settings.setFloat("moneyScore", 9.876543e14f);
    settings.setFloat("speedScore", 8.765432e13f);
    settings.setFloat("rentCar", 7.654321e14f);
    settings.setFloat("rentLevel", 1234567);
    settings.setFloat("level", 7654321);
    settings.setFloat("speedLevel", 6543210);
    game.start("SampleScene");
    game.step(5);
    expectFitsEveryScreen(game, "the HUD");

    // The longest of the buildings' names, on the banner and on the construction line.
    game.component<UiLabel>("HUD/Construction/Name").setText(kLongestBuildingName);
    // Set by hand like the name, as the widest count this line is checked with.
    game.component<UiLabel>("HUD/Construction/Count").setText("1399 / 1400");
    game.find("HUD/Celebration").setActive(true);
    game.component<UiLabel>("HUD/Celebration/Name").setText(kLongestBuildingName);
    expectFitsEveryScreen(game, "the construction line and the banner");
    // Switched off again so that the banner is not still lying over the guides and panels measured
    // next.
    game.find("HUD/Celebration").setActive(false);

    // The guides are waited for in the order they appear, the second for up to 15 seconds after
    // the first was seen.
    runUntil(
        game, [&] { return game.shown("HUD/RentCarGuide"); }, 5);
    expectFitsEveryScreen(game, "the rent-a-car guide");
    runUntil(
        game, [&] { return game.shown("HUD/AccelerateGuide"); }, 15);
    expectFitsEveryScreen(game, "the boost guide");

    game.find("HUD/SettingsGear").getComponent<UiWidget>()->dispatch(PointerEvent::Click);
    game.step();
    ASSERT_TRUE(game.shown("HUD/SettingsPanel"));
    expectFitsEveryScreen(game, "the settings panel");
    game.find("HUD/SettingsPanel/Card/ResetProgress")
        .getComponent<UiWidget>()
        ->dispatch(PointerEvent::Click);
    // One step lets the game act on the click before the question is looked for. The test stops at
    // the question and does not confirm it, so no progress is reset.
    game.step();
    ASSERT_TRUE(game.shown("HUD/SettingsPanel/ConfirmReset"));
    expectFitsEveryScreen(game, "the reset question");
}

// The saved generalIndex alone brings the panel up within five steps of the start, with no
// building to be played through. The ASSERT keeps the check from passing on a plain HUD.
TEST_P(ScreenLayoutTest, TheCityCompletePanelFitsEveryScreen) {
    game.settings().setInt("scene", 1);
    game.settings().setInt("generalIndex", 52);
    game.start("SampleScene");
    game.step(5);
    ASSERT_TRUE(game.shown("CityComplete/Panel"));
    expectFitsEveryScreen(game, "the city complete");
}

TEST_P(ScreenLayoutTest, TheAwayPanelWithItsLongestTextsFitsEveryScreen) {
    StoredSettings& settings = game.settings();
    settings.setInt("scene", 1);
    settings.setInt("awayTime", 1);
    settings.setFloat("awayRate", 9.876543e14f);
    settings.setFloat("awayPending", 1.234567e15f);
    // The added part is 99 hours and 59 minutes, 359,940 seconds, so hours and minutes both take
    // two digits. The clock is set before start(), so the game already finds the long absence when
    // it begins.
    game.engine().setWallClock(1'704'067'201.0 + 99 * 3600 + 59 * 60);
    game.start("SampleScene");
    game.step(5);
    // Without this the layout check could pass on the HUD alone, with the panel never shown.
    ASSERT_TRUE(game.shown("HUD/AwayPanel/Shade"));
    expectFitsEveryScreen(game, "the away panel");
}

// Bool() runs each test with false and then true, which appear as Normal and Large in the test
// names.
INSTANTIATE_TEST_SUITE_P(TextSize, ScreenLayoutTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Large" : "Normal"; });

}  // namespace
}  // namespace regolith
