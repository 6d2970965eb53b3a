// The typewriter in the intro scene: one character per due frame with the rest laid out in a
// transparent colour tag, the timer carried over between lines, and the camera change it plays
// (then raising SecondSpeechfinished) once a line is complete.
#include <gtest/gtest.h>

#include <string>

#include "platform/animator.h"
#include "scene_flow_test_engine.h"
#include "scenes/following_object.h"
#include "scenes/text_writer.h"
#include "scenes/velkor_speech.h"

namespace regolith {
namespace {

// Runs the real intro scene with chosen frame lengths and compares the label's whole text, tags
// included, after given frames. The scene starts the first line by itself, and a raised
// OnCitylimited hands over the second. Frames of 1/8 s and longer exceed the 0.1 s per character,
// so each shows one more; shorter frames test the timer.
constexpr const char* kLabel = "Canvas/SpeechPanel/Message";
const std::string kFirstLine = VelkorSpeech::kFirstLine;
const std::string kSecondLine = VelkorSpeech::kSecondLine;

// The line stays complete in the label, so its layout covers all the words from the start. The tag
// is there even at the end: with shown equal to the length the second part is empty and only the
// space is left in it. A larger shown would make substr throw.
std::string revealed(const std::string& line, std::size_t shown) {
    return line.substr(0, shown) + "<color=#00000000> " + line.substr(shown) + "</color>";
}

// The timing tests below rest on these lengths: 29 characters have 28 waits of 0.1 s between them.
TEST(TextWriterTest, TheLinesAreTheGamesOwn) {
    EXPECT_EQ(kFirstLine.size(), 29u);
    EXPECT_EQ(kSecondLine.size(), 148u);
}

TEST(TextWriterTest, AfterThreeCharactersTheRestIsLaidOutInvisibly) {
    SceneFlowTestEngine test;
    test.start("Velkor");
    test.frames(3, 0.125f);
    // The space before the closing tag is the line's own last character, the 29th; the one after
    // the opening tag is added by the writer.
    EXPECT_EQ(test.text(kLabel), "Hel<color=#00000000> lo, show me your project! </color>");
}

// A frame of 0.2 s is long enough for two characters, yet only one is written; the time left over
// is not caught up.
TEST(TextWriterTest, AtFiveFramesASecondOneCharacterComesPerFrame) {
    SceneFlowTestEngine test;
    test.start("Velkor");
    for (std::size_t shown = 1; shown <= kFirstLine.size(); ++shown) {
        test.frame(0.2f);
        ASSERT_EQ(test.text(kLabel), revealed(kFirstLine, shown)) << "frame " << shown;
    }
    test.frames(3, 0.2f);
    EXPECT_EQ(test.text(kLabel), revealed(kFirstLine, kFirstLine.size())) << "the line stays";
}

TEST(TextWriterTest, ALineOf29CharactersTakesAtLeast28TimesTheTimePerCharacter) {
    SceneFlowTestEngine test;
    test.start("Velkor");
    test.frame();
    ASSERT_EQ(test.text(kLabel), revealed(kFirstLine, 1)) << "first character on the first frame";
    const double first = test.clock();
    ASSERT_TRUE(test.runUntil(
        [&] { return test.text(kLabel) == revealed(kFirstLine, kFirstLine.size()); }, 5));
    EXPECT_GE(test.clock() - first, 2.8 - 1e-6);
    // Each character waits for the next frame, at most 1/60 s late, so the bound is 2.8 + 29 / 60,
    // about 3.28 s.
    EXPECT_LT(test.clock() - first, 2.8 + 29 / 60.0) << "no more than a frame late per character";
}

TEST(TextWriterTest, TheSecondLinesFirstCharacterComesATimePerCharacterAfterHandingOver) {
    SceneFlowTestEngine test;
    test.start("Velkor");
    ASSERT_TRUE(test.runUntil(
        [&] { return test.text(kLabel) == revealed(kFirstLine, kFirstLine.size()); }, 5, 0.05f));
    test.frames(10, 0.05f);  // idle: the timer keeps the 0.1 s of the last character
    // Raised by hand, half a second into the idle time, so the second line starts without waiting
    // for the camera change or the moving object.
    FollowingObject::OnCitylimited.raise();
    test.frame(0.05f);
    EXPECT_EQ(test.text(kLabel), revealed(kFirstLine, kFirstLine.size())) << "0.05 s after";
    test.frame(0.05f);
    EXPECT_EQ(test.text(kLabel), revealed(kSecondLine, 1)) << "0.1 s after";
}

TEST(TextWriterTest, ACompleteLinePlaysTheCameraChangeThenRaisesSecondSpeechfinished) {
    SceneFlowTestEngine test;
    RaiseCounter finished;
    // Must follow the engine's construction, since the constructor resets the static events and
    // would drop the subscription.
    TextWriter::SecondSpeechfinished.subscribe(&finished, &RaiseCounter::heard);
    test.start("Velkor");
    test.frame(0.125f);
    EXPECT_TRUE(test.shown("PlayerCamera"));
    EXPECT_FALSE(test.shown("CityCamera"));
    EXPECT_FALSE(test.shown("Rover"));
    ASSERT_TRUE(test.runUntil(
        [&] { return test.text(kLabel) == revealed(kFirstLine, kFirstLine.size()); }, 5, 0.125f));
    // The clock already stands at the end of that frame, so one frame length is taken off to get
    // its start.
    const double began = test.clock() - 0.125;  // the frame that showed the last character
    auto at = [&](double seconds) {  // runs the frames up to the one starting `seconds` later
        while (test.clock() <= began + seconds) test.frame(0.125f);
    };
    Animator& city = test.component<Animator>("CityModel");
    at(1.875);
    EXPECT_FALSE(test.shown("CityCamera"));
    at(2.125);
    // Between 2.125 s and the next check both cameras are shown for a while: the city's comes on
    // before the player's goes off.
    EXPECT_TRUE(test.shown("CityCamera"));
    EXPECT_TRUE(test.shown("PlayerCamera"));
    at(2.625);
    EXPECT_FALSE(test.shown("PlayerCamera"));
    EXPECT_FALSE(city.GetBool(TextWriter::PLAY_CITY_ANIMATION));
    at(4.125);
    EXPECT_TRUE(city.GetBool("PlayCityAnimation"));
    EXPECT_FALSE(test.shown("Rover"));
    EXPECT_EQ(finished.count, 0);
    at(4.5);
    EXPECT_TRUE(test.shown("Rover"));
    // The count was still 0 at 4.125 s; the event comes once the whole change has played, not when
    // the line is complete.
    EXPECT_EQ(finished.count, 1);
}

TEST(TextWriterTest, AnEmptyLineCompletesAtOnceAndAZeroTimeWritesAWholeLineInOneFrame) {
    struct Case {
        const char* line;
        float secondsPerCharacter;
        const char* label;
    };
    for (Case each : {Case{"", 0.1f, "<color=#00000000> </color>"},
                      Case{"Sign here.", 0, "Sign here.<color=#00000000> </color>"},
                      Case{"Sign here.", -1, "Sign here.<color=#00000000> </color>"}}) {
        SCOPED_TRACE(each.line);
        SceneFlowTestEngine test;
        test.start("Velkor");
        // Lets the scene start its own line first, so AddWriter has to replace a line in progress.
        test.frame();
        TextWriter& writer = test.component<TextWriter>("Typewriter");
        writer.AddWriter(&test.component<UiLabel>(kLabel), each.line, each.secondsPerCharacter,
                         true);
        // Longer than the 0.1 s that may be left on the timer from the replaced line, so the new
        // line is due in this single frame.
        test.frame(0.2f);
        EXPECT_EQ(test.text(kLabel), each.label);
        EXPECT_TRUE(SceneFlowTestEngine::field(writer, "uiText").is_null()) << "idle again";
        for (const std::string& line : test.log().lines())
            EXPECT_EQ(line.find("warning"), std::string::npos) << line;
    }
}

// A tap hurries the story: the first shows the rest of the line at once and the camera change
// then waits its usual pause; a second tap in that pause goes on to the city view at once, and
// the change plays on from there as it would have.
TEST(TextWriterTest, ATapShowsTheWholeLineAndASecondGoesOnToTheCityView) {
    SceneFlowTestEngine test;
    RaiseCounter finished;
    TextWriter::SecondSpeechfinished.subscribe(&finished, &RaiseCounter::heard);
    test.start("Velkor");
    test.frames(5, 0.125f);
    ASSERT_EQ(test.text(kLabel), revealed(kFirstLine, 5));
    const Vec2 middle = test.ui.screenSize() / 2.0f;
    auto tap = [&] {
        test.frame(0.125f, {Touch{0, TouchPhase::Began, middle, {0, 0}}});
        test.frame(0.125f, {Touch{0, TouchPhase::Ended, middle, {0, 0}}});
    };
    tap();
    EXPECT_EQ(test.text(kLabel), revealed(kFirstLine, kFirstLine.size()));
    test.frames(8, 0.125f);  // a second without a tap: the pause runs as usual
    EXPECT_FALSE(test.shown("CityCamera"));
    EXPECT_TRUE(test.shown("PlayerCamera"));
    tap();
    EXPECT_TRUE(test.shown("CityCamera"));
    EXPECT_EQ(finished.count, 0);
    test.frames(4, 0.125f);
    EXPECT_FALSE(test.shown("PlayerCamera")) << "half a second after the city view";
    test.frames(14, 0.125f);
    EXPECT_TRUE(test.shown("Rover"));
    EXPECT_EQ(finished.count, 1);
    tap();
    EXPECT_EQ(finished.count, 1) << "with nothing to hurry a tap changes nothing";
}

}  // namespace
}  // namespace regolith
