// The UI part of the frame build follows change: after any kind of change to the UI (a field
// set or written, an object shown, hidden, reparented, made or destroyed, another screen, text
// size or canvas scale) the kept items are what a fresh walk of the canvases draws; a steady
// frame leaves them and their revision alone, and a label's new text rewrites that one node.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "late_game.h"
#include "platform/player_options.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_label.h"
#include "platform/ui_rect.h"
#include "platform/ui_test_engine.h"
#include "render/ui_frame_list.h"
#include "support/game_engine.h"

namespace regolith::render {

// Failure messages say what an item draws instead of dumping its bytes.
void PrintTo(const UiItem& item, std::ostream* os) {
    // In this namespace a plain UiRect is the drawn item; the scene component of that name has to
    // be spelled regolith::UiRect, as the cases below do.
    if (const auto* rect = std::get_if<UiRect>(&item)) {
        *os << "rect at " << rect->x << "," << rect->y << " " << rect->width << "x" << rect->height;
        return;
    }
    // std::get throws for an item that holds neither a rect nor a text, so a further kind of item
    // needs its own branch before this line.
    const auto& text = std::get<UiText>(item);
    *os << "text \"";
    // The runs are joined without their colours, so two items that differ only in colour print
    // alike in a failure message.
    for (const TextRun& run : text.runs) *os << run.text;
    *os << "\" at " << text.x << "," << text.y << " size " << text.pixelSize;
}

namespace {

// The yardstick for the tests: it starts from an empty vector on every call and appends in the
// order the walk visits the elements, so neither a missed change nor a wrong order can hide in it.
std::vector<UiItem> walked(const Scene& scene, const UiSystem& ui) {
    std::vector<UiItem> items;
    ui.forEachElement(scene,
                      [&](const UiElement& element) { UiFrameList::appendItems(element, items); });
    return items;
}

// Takes only the first uiKept items, leaving out whatever was pushed after them for one frame. The
// result is a copy, so it still holds the old items after a later build changes the frame.
std::vector<UiItem> kept(const RenderFrame& frame) {
    return {frame.ui.begin(), frame.ui.begin() + static_cast<std::ptrdiff_t>(frame.uiKept)};
}

// A misspelt field name throws and fails the test with that name, instead of dereferencing null.
const FieldInfo& fieldOf(const Component& component, std::string_view name) {
    const FieldInfo* field = component.type()->field(name);
    if (!field) throw std::out_of_range("no field " + std::string(name));
    return *field;
}

// ui_widgets.json: Canvas/Panel (image) holds Button (image, with Badge and the label Caption)
// and Cover; Banner (image), Hidden (inactive) and Disabled follow Panel.
class UiFrameListTest : public ::testing::Test, public UiTestEngine {
  public:
    void SetUp() override {
        loadFixture("ui_widgets");
        step();
    }
    // Hands back the same frame each time without clearing it, so every build meets what the one
    // before left there.
    RenderFrame& build() {
        list.build(scene(), ui, frame);
        return frame;
    }
    // Sets the field through its registered reader instead of the component's setter, so a change
    // made this way has to be noticed too.
    void write(Component& component, std::string_view field, const SceneValue& value) {
        LoadContext context(scene(), "scenario");
        fieldOf(component, field).read(component, value, context);
    }

    UiFrameList list;
    RenderFrame frame;
};

TEST_F(UiFrameListTest, KeepsWhatAFreshWalkDrawsAfterEachKindOfChange) {
    struct Change {
        const char* what;
        std::function<void(UiFrameListTest&)> make;
    };
    // The label and the button are looked up by path at each use, because a reference held across
    // the cases would dangle once the button is destroyed.
    auto label = [](UiFrameListTest& t) -> UiLabel& {
        return t.component<UiLabel>("Canvas/Panel/Button/Caption");
    };
    auto button = [](UiFrameListTest& t) -> SceneObject& { return t.find("Canvas/Panel/Button"); };
    // The order matters, as all the changes pile up on one scene: the button is hidden before it
    // is shown again, Banner moves under it before it is cloned and destroyed, and no case after
    // that asks for the button or its label.
    const std::vector<Change> changes{
        {"nothing", [](UiFrameListTest&) {}},
        {"a label's text", [&](UiFrameListTest& t) { label(t).setText("Rent 750"); }},
        {"a label's text emptied, then given again",
         [&](UiFrameListTest& t) {
             label(t).setText("");
             // Builds while the text is empty, so the list has to take the label from no text back
             // to some; without this build it would meet only the final text.
             t.build();
             label(t).setText("<color=#FF0000FF>Sold</color>");
         }},
        {"an image's colour and fill",
         [](UiFrameListTest& t) {
             auto& image = t.component<UiImage>("Canvas/Banner");
             image.setColor(Color{0.2f, 0.4f, 0.6f, 1});
             image.setFillMethod(UiFillMethod::Horizontal);
             image.setFillAmount(0.3f);
         }},
        {"a label's text written as a scenario step does",
         [&](UiFrameListTest& t) { t.write(label(t), "text", "Written"); }},
        {"a rectangle written as a scene does, with those inside it",
         [](UiFrameListTest& t) {
             // Only Panel is written, yet Button and Cover lie inside it, so their items have to
             // follow as well.
             t.write(t.component<regolith::UiRect>("Canvas/Panel"), "anchorMax",
                     Json::array({0.5, 0.5}));
         }},
        {"a rectangle moved and grown, with those inside it",
         [&](UiFrameListTest& t) {
             auto& rect = t.component<regolith::UiRect>("Canvas/Panel/Button");
             rect.setAnchoredPosition(Vec2(40, -60));
             rect.setScale(1.2f);
         }},
        {"an object hidden", [&](UiFrameListTest& t) { button(t).setActive(false); }},
        {"an object shown again", [&](UiFrameListTest& t) { button(t).setActive(true); }},
        {"a hidden object shown",
         [](UiFrameListTest& t) { t.find("Canvas/Hidden").setActive(true); }},
        {"an object reparented",
         [&](UiFrameListTest& t) { t.find("Canvas/Banner").setParent(&button(t), false); }},
        {"an object made, with an image",
         [](UiFrameListTest& t) {
             SceneObject& made = t.engine().createObject("Made", &t.find("Canvas/Panel"));
             made.addComponent<regolith::UiRect>().setSizeDelta(Vec2(50, 50));
             made.addComponent<UiImage>().setColor(Color{0, 1, 0, 1});
         }},
        {"an object cloned",
         [&](UiFrameListTest& t) { t.engine().clone(button(t), &t.find("Canvas")); }},
        {"an object destroyed", [&](UiFrameListTest& t) { t.engine().destroy(button(t)); }},
        {"the canvas's scale",
         [](UiFrameListTest& t) { t.component<UiCanvas>("Canvas").setMatchWidthOrHeight(1); }},
        {"the screen size", [](UiFrameListTest& t) { t.ui.setScreenSize(Vec2(1280, 720)); }},
        {"the player's text size",
         [](UiFrameListTest& t) { t.engine().settings().setInt(PlayerOptions::kTextSizeKey, 1); }},
        {"the canvas hidden", [](UiFrameListTest& t) { t.find("Canvas").setActive(false); }},
        {"the canvas shown", [](UiFrameListTest& t) { t.find("Canvas").setActive(true); }},
    };
    // Fills the list first, so that even the first change meets items already kept.
    build();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make(*this);
        step();
        EXPECT_EQ(kept(build()), walked(scene(), ui));
        // Nothing changed since the last build, so this one catches a list that is right once and
        // then falls back to older items.
        EXPECT_EQ(kept(build()), walked(scene(), ui)) << "and on the next frame";
    }
}

TEST_F(UiFrameListTest, ASteadyFrameKeepsItsItemsAndANewTextRewritesOneNode) {
    build();
    const std::uint64_t revision = frame.uiRevision;
    EXPECT_NE(revision, 0u);
    step();
    build();
    EXPECT_FALSE(list.listedAll());
    EXPECT_EQ(frame.uiRevision, revision) << "a steady frame";

    auto& label = component<UiLabel>("Canvas/Panel/Button/Caption");
    // Setting a value equal to the present one must not count as a change, or the revision would
    // move although nothing looks different.
    label.setText(label.text());
    component<UiImage>("Canvas/Banner").setColor(component<UiImage>("Canvas/Banner").color());
    build();
    EXPECT_EQ(frame.uiRevision, revision) << "the same values set again";

    label.setText("Rent 1 000");
    // Two setters on one label between builds still make one rewritten node, not two.
    label.setColor(Color{1, 0, 0, 1});
    build();
    EXPECT_FALSE(list.listedAll());
    EXPECT_EQ(list.nodesRewritten(), 1u);
    EXPECT_NE(frame.uiRevision, revision);
    EXPECT_EQ(kept(frame), walked(scene(), ui));
}

TEST_F(UiFrameListTest, ThisFramesOwnItemsGoAtTheNextBuildAndTheKeptOnesStay) {
    const std::vector<UiItem> before = kept(build());
    // Pushed past uiKept, so the next build has to drop it; comparing the whole of frame.ui with
    // the earlier copy shows that nothing is left behind.
    frame.ui.push_back(UiRect{8, 8, 100, 40});  // as the frame loop's overlay does
    build();
    EXPECT_EQ(frame.ui, before);
    EXPECT_EQ(frame.uiKept, before.size());
}

TEST_F(UiFrameListTest, AFrameTouchedByAnotherHandIsListedAgain) {
    build();
    // The blank rect spoils a kept item and the zero revision marks the frame as no longer the
    // list's own, so rewriting only changed nodes would leave the blank one in place.
    frame.ui[0] = UiRect{};
    frame.uiRevision = 0;
    build();
    EXPECT_TRUE(list.listedAll());
    EXPECT_EQ(kept(frame), walked(scene(), ui));
}

// The HUD of a late game as it plays: the money and the prices change every few frames once
// the fleet earns; none of it may be missed.
TEST(UiFrameListGameTest, TheGamesHudKeepsWhatAFreshWalkDrawsAsItPlays) {
    GameEngine game;
    // Stored before the start, so the scene comes up with these settings already there.
    storeLateGame(game.settings());
    game.start("SampleScene");
    UiFrameList list;
    RenderFrame frame;
    std::size_t rewritten = 0;
    for (int frameNumber = 0; frameNumber < 900; ++frameNumber) {
        game.step();
        // Drops the items of the last frame alone; the kept ones stay for the build to update.
        frame.clearLists();
        list.build(game.scene(), game.ui(), frame);
        rewritten += list.nodesRewritten();
        // Stops at the first frame that differs, since later ones would mostly repeat the same
        // failure.
        ASSERT_EQ(kept(frame), walked(game.scene(), game.ui())) << "frame " << frameNumber;
    }
    // Without this the loop could pass with a list that never rewrites a node and lists everything
    // afresh each time.
    EXPECT_GT(rewritten, 0u) << "the HUD changed in place";
}

}  // namespace
}  // namespace regolith::render
