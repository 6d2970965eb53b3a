// Canvas scaling and rectangle layout on portrait and landscape screens, and the draw-order walk
// the renderer reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene_load_error.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_label.h"
#include "platform/ui_rect.h"
#include "ui_test_engine.h"

namespace regolith {
namespace {

const Vec2 kPortrait{540, 960};
const Vec2 kLandscape{1280, 720};

void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3);
    EXPECT_NEAR(actual.size.x, expected.size.x, 1e-3);
    EXPECT_NEAR(actual.size.y, expected.size.y, 1e-3);
}

struct CanvasScaleCase {
    Vec2 screen;
    float match;
    float scale;
};

TEST(UiCanvasTest, BlendsWidthAndHeightRatiosInLogSpace) {
    const CanvasScaleCase cases[] = {
        {kPortrait, 0.5f, 0.5f},
        {kLandscape, 0.0f, 1280.0f / 1080.0f},
        {kLandscape, 1.0f, 720.0f / 1920.0f},
        {kLandscape, 0.5f, 2.0f / 3.0f},  // a linear blend would give 0.78
        {{2160, 1920}, 0.5f, 1.41421356f},
    };
    UiCanvas canvas;
    for (const auto& each : cases) {
        canvas.setMatchWidthOrHeight(each.match);
        EXPECT_NEAR(canvas.scaleFor(each.screen), each.scale, 1e-5)
            << each.screen.x << "x" << each.screen.y << " match " << each.match;
    }
}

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

TEST(UiRectTest, AnchorsOnPortraitAndLandscape) {
    UiTestEngine test;
    test.startEmpty();
    SceneObject& canvas = test.engine().createObject("Canvas");
    canvas.addComponent<UiCanvas>();
    for (const auto& each : kAnchorCases) {
        SCOPED_TRACE(each.name);
        SceneObject& element = test.engine().createObject(each.name, &canvas);
        auto& rect = element.addComponent<UiRect>();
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
            EXPECT_EQ(seen, 1);
        }
        element.setActive(false);
    }
}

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
    expectRectNear(canvas.addComponent<UiRect>().screenRect(), {{0, 0}, kPortrait});
}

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
    overlay.addComponent<UiRect>().setSizeDelta({10, 10});
    overlay.addComponent<UiCanvas>().setReferenceResolution({540, 960});
    overlay.addComponent<UiImage>();
    SceneObject& gone = engine.createObject("Gone", &front);
    gone.addComponent<UiImage>();
    engine.createObject("GoneChild", &gone).addComponent<UiImage>();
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

TEST(UiCanvasTest, LoadRefusesAnEmptyReferenceResolution) {
    UiTestEngine test;
    test.startEmpty();
    SceneObject& canvas = test.engine().createObject("Canvas");
    canvas.addComponent<UiCanvas>().setReferenceResolution({0, 1920});
    LoadContext context(test.engine().scene(), "canvas.json");
    try {
        for (const auto& check : test.registry.sceneChecks()) check(test.engine().scene(), context);
        FAIL() << "a zero reference width was accepted";
    } catch (const SceneLoadError& error) {
        std::string message = error.what();
        EXPECT_NE(message.find("object 'Canvas', field 'UiCanvas.referenceResolution'"),
                  std::string::npos)
            << message;
    }
}

}  // namespace
}  // namespace regolith
