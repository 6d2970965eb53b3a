// Widgets from a scene file: the topmost one under a point, touches turned into Down/Up/Click
// on the bound operations, and bindings refused at load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene_load_error.h"
#include "platform/ui_widget.h"
#include "ui_test_engine.h"

namespace regolith {
namespace {

// In ui_widgets.json on the 540x960 portrait screen (scale 1/2): Button spans x 170..370,
// y 430..530; its child Badge sits on its top-left corner, x 150..190, y 510..550; Cover, a later
// sibling, spans x 270..470 over Button's right half; Banner is an image along the top,
// y 860..960; Hidden (inactive) covers the screen and Disabled (not interactable) covers Button.
const Vec2 kOnButton{200, 480};
// Past Button's right edge at x 370 but inside Cover's 270..470, so a hit here cannot come from
// Button.
const Vec2 kOnCover{420, 480};
const Vec2 kOffEverything{100, 100};

class UiWidgetTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so scenes changed by setActive() or
    // destroy() are not carried into the next test.
    void SetUp() override { test.loadFixture("ui_widgets"); }

    // A miss becomes an empty string, so the tables can compare hits and misses alike by scene
    // path.
    std::string widgetAt(Vec2 screen) {
        UiWidget* widget = test.ui.pointerAt(screen);
        return widget ? Scene::pathOf(widget->object()) : "";
    }
    // Returns the probe's own record by reference, which lets a test clear it between scripts.
    std::vector<std::string>& calls() { return test.component<UiProbe>("Probe").calls; }

    UiTestEngine test;
};

// The widget and overUi are separate answers: over the banner no widget takes the pointer, yet the
// point still counts as being over the UI.
struct HitCase {
    Vec2 screen;
    Vec2 point;
    const char* widget;
    bool overUi;
};

TEST_F(UiWidgetTest, PointerHitsTheTopmostActiveInteractableWidget) {
    // Measured from the screen centre, Button reaches 100 pixels to each side at scale 1/2, which
    // is 200 canvas units. At scale 2/3 that is 133.3 pixels around x 640, hence 506.7..773.3.
    // Cover starts at the centre and reaches 266.7 pixels right, so x 800 is on Cover alone.
    const HitCase cases[] = {
        {{540, 960}, kOnButton, "Canvas/Panel/Button", true},
        {{540, 960}, {320, 480}, "Canvas/Panel/Cover", true},  // later sibling over Button
        {{540, 960}, kOnCover, "Canvas/Panel/Cover", true},
        {{540, 960}, {175, 520}, "Canvas/Panel/Button/Badge", true},  // child over its parent
        {{540, 960}, {155, 545}, "Canvas/Panel/Button/Badge", true},
        {{540, 960}, kOffEverything, "", false},  // the panel's image is clear
        {{540, 960}, {100, 900}, "", true},       // the banner image is not touchable
        {{540, 960}, {520, 300}, "", false},
        // Landscape, scale 2/3: Button spans x 506.7..773.3, y 293.3..426.7.
        {{1280, 720}, {520, 300}, "Canvas/Panel/Button", true},
        {{1280, 720}, {800, 360}, "Canvas/Panel/Cover", true},
    };
    for (const auto& each : cases) {
        // The size must be set before either query, since the same point (520, 300) misses
        // everything in portrait and hits Button in landscape.
        test.ui.setScreenSize(each.screen);
        EXPECT_EQ(widgetAt(each.point), each.widget) << each.point.x << "," << each.point.y;
        EXPECT_EQ(test.ui.isOverUi(each.point), each.overUi) << each.point.x << "," << each.point.y;
    }
}

TEST_F(UiWidgetTest, InactiveAndNonInteractableWidgetsLetThePointerThrough) {
    // x 320 lies in both Button's 170..370 and Cover's 270..470, so whichever of them answers
    // shows which one was passed over.
    const Vec2 overlap{320, 480};
    SceneObject& cover = test.find("Canvas/Panel/Cover");
    cover.setActive(false);
    EXPECT_EQ(widgetAt(overlap), "Canvas/Panel/Button");
    // Cover is made active again first, so that only the interactable flag can explain the second
    // fall-through.
    cover.setActive(true);
    cover.getComponent<UiWidget>()->setInteractable(false);
    EXPECT_EQ(widgetAt(overlap), "Canvas/Panel/Button");
    EXPECT_TRUE(test.ui.isOverUi(kOnCover));  // still there, just not touchable

    // dispatch() is called directly here, without a hit test in front of it, so the widget itself
    // has to refuse the event. Each refusal is tried alone: first not interactable, then
    // interactable again under an inactive parent.
    auto& button = test.component<UiWidget>("Canvas/Panel/Button");
    button.setInteractable(false);
    button.dispatch(PointerEvent::Click);
    button.setInteractable(true);
    test.find("Canvas/Panel").setActive(false);
    button.dispatch(PointerEvent::Click);
    EXPECT_TRUE(calls().empty());
}

// The last member stays zero, so a script expresses movement through positions alone.
Touch touch(int finger, TouchPhase phase, Vec2 at) {
    return Touch{finger, phase, at, {0, 0}};
}

// Each inner list holds the touches of one frame, in order. The expected calls are those of the
// whole script, not of a single frame.
struct TouchScript {
    const char* name;
    std::vector<std::vector<Touch>> frames;
    std::vector<std::string> calls;
};

TEST_F(UiWidgetTest, TouchesBecomeDownUpAndClick) {
    using P = TouchPhase;
    // Straight above Button, whose top is at y 530, and still below Banner, which starts at 860.
    const Vec2 above{200, 700};
    // A press belongs to the widget it began on: Up reaches that widget wherever the finger ends,
    // and Click follows only if the finger is lifted over it without being cancelled. With two
    // fingers each has its own press, so finger 1 sliding off gives a Released without a Clicked,
    // and finger 0 later gives both.
    const TouchScript scripts[] = {
        {"tap",
         {{touch(0, P::Began, kOnButton)}, {touch(0, P::Ended, kOnButton)}},
         {"Pressed", "Released", "Clicked"}},
        {"drag off the button",
         {{touch(0, P::Began, kOnButton)},
          {touch(0, P::Moved, above)},
          {touch(0, P::Ended, above)}},
         {"Pressed", "Released"}},
        {"drag off and back",
         {{touch(0, P::Began, kOnButton)},
          {touch(0, P::Moved, above)},
          {touch(0, P::Ended, {210, 470})}},
         {"Pressed", "Released", "Clicked"}},
        {"cancelled over the button",
         {{touch(0, P::Began, kOnButton)}, {touch(0, P::Canceled, kOnButton)}},
         {"Pressed", "Released"}},
        {"begun elsewhere, ended on the button",
         {{touch(0, P::Began, kOffEverything)}, {touch(0, P::Ended, kOnButton)}},
         {}},
        {"two fingers on the button, one slides off",
         {{touch(0, P::Began, kOnButton), touch(1, P::Began, {180, 440})},
          {touch(1, P::Ended, kOffEverything), touch(0, P::Stationary, kOnButton)},
          {touch(0, P::Ended, kOnButton)}},
         {"Pressed", "Pressed", "Released", "Released", "Clicked"}},
        {"tap within one frame",
         {{touch(0, P::Began, kOnButton), touch(0, P::Ended, kOnButton)}},
         {"Pressed", "Released", "Clicked"}},
    };
    for (const auto& script : scripts) {
        // The scripts share one engine. Each ends or cancels every touch it begins, so only the
        // record has to be reset.
        calls().clear();
        for (const auto& frame : script.frames) test.frame(frame);
        EXPECT_EQ(calls(), script.calls) << script.name;
    }
}

TEST_F(UiWidgetTest, AWidgetGoneWhilePressedGetsNothingMore) {
    test.frame({touch(0, TouchPhase::Began, kOnButton)});
    test.engine().destroy(test.find("Canvas/Panel/Button"));
    // A whole frame passes without touches, so the finger lifts well after its widget was
    // destroyed.
    test.frame();
    test.frame({touch(0, TouchPhase::Ended, kOnButton)});
    EXPECT_EQ(calls(), (std::vector<std::string>{"Pressed"}));
}

TEST_F(UiWidgetTest, AFailingOperationIsReportedAndTheFrameGoesOn) {
    // The failing widget's touch comes first in the frame, so the second finger's Pressed proves
    // that the exception did not cut the frame short.
    test.frame({touch(0, TouchPhase::Began, kOnCover), touch(1, TouchPhase::Began, kOnButton)});
    EXPECT_EQ(calls(), (std::vector<std::string>{"Explode", "Pressed"}));
    // An assertion, because back() on an empty log would be undefined.
    ASSERT_FALSE(test.log().lines().empty());
    EXPECT_EQ(test.log().lines().back(),
              "warning: UiProbe on 'Probe' failed in onPointerDown of widget "
              "'Canvas/Panel/Cover': probe exploded");
}

TEST_F(UiWidgetTest, SceneBindingsShowInDumpsAndAnswerTheHarness) {
    auto& button = test.component<UiWidget>("Canvas/Panel/Button");
    EXPECT_TRUE(button.binding(PointerEvent::Click).bound());
    const ComponentType& type = *button.type();
    // A binding is written out as the target object, then the component and the operation.
    EXPECT_EQ(type.field("onClick")->write(button), "Probe:UiProbe.Clicked");
    // Run by name, with no touch or screen point involved, the operations still reach the bound
    // probe methods.
    for (const char* operation : {"pointerDown", "pointerUp", "click"})
        type.operation(operation)->invoke(button);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Pressed", "Released", "Clicked"}));
}

TEST(UiWidgetLoadTest, AnUnknownOperationIsRefusedNamingObjectAndField) {
    UiTestEngine test;
    try {
        // The throw is expected from loading itself, which is why this test makes its own engine
        // instead of using the fixture that loads in SetUp().
        test.loadFixture("ui_bad_binding");
        FAIL() << "a binding to a missing operation was accepted";
    } catch (const SceneLoadError& error) {
        std::string message = error.what();
        // Searching for a part of the message leaves free what precedes the file name, such as a
        // folder.
        EXPECT_NE(message.find("ui_bad_binding.json: object 'Canvas/Button', field "
                               "'UiWidget.onClick': 'UiProbe' has no bindable operation 'Launch'"),
                  std::string::npos)
            << message;
    }
}

}  // namespace
}  // namespace regolith
