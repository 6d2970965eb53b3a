// The first-run guide: its log line, the rent guide from 3 s to 8 s and the touch hint from 12 s
// to 14 s while no car has been rented (nothing otherwise), a rent that hides the rent guide
// early, and the hand's alternation (not pressed for the first 0.6 s, then every 0.3 s).
#include <gtest/gtest.h>

#include <optional>

#include "economy/tutorial_controller.h"
#include "economy_test_engine.h"
#include "platform/ui_rect.h"

namespace regolith {
namespace {

// What shows at a moment: the rent guide with its background, and the touch hint.
struct Shown {
    double at;
    bool rentGuide;
    bool accelerate;
};

class TutorialTest : public ::testing::Test {
  protected:
    void start(std::optional<int> truckCount) {
        if (truckCount) test.settings().setInt("truckCount", *truckCount);
        test.start("tutorial");
    }
    // Runs frames until the clock has passed `seconds`.
    void runTo(double seconds) {
        while (test.clock() <= seconds) test.frame();
    }
    void expectShown(const Shown& expected) {
        runTo(expected.at);
        SCOPED_TRACE(::testing::Message() << "at " << expected.at << " s");
        EXPECT_EQ(test.shown("Guide"), expected.rentGuide);
        EXPECT_EQ(test.shown("Background"), expected.rentGuide);
        EXPECT_EQ(test.shown("Accelerate"), expected.accelerate);
    }

    EconomyTestEngine test;
};

const Shown kFirstStart[] = {{0.1, false, false}, {2.9, false, false}, {3.1, true, false},
                             {7.9, true, false},  {8.1, false, false}, {11.9, false, false},
                             {12.1, false, true}, {13.9, false, true}, {14.1, false, false},
                             {30, false, false}};

TEST_F(TutorialTest, WithNoCarRentedTheGuidesShowAtTheirTimes) {
    for (std::optional<int> stored : {std::optional<int>(), std::optional<int>(0)}) {
        SCOPED_TRACE(stored ? "stored 0" : "missing");
        EconomyTestEngine fresh;
        if (stored) fresh.settings().setInt("truckCount", *stored);
        fresh.start("tutorial");
        EXPECT_EQ(fresh.log().lines().at(0), "0curent index");
        for (const Shown& expected : kFirstStart) {
            while (fresh.clock() <= expected.at) fresh.frame();
            SCOPED_TRACE(::testing::Message() << "at " << expected.at << " s");
            EXPECT_EQ(fresh.shown("Guide"), expected.rentGuide);
            EXPECT_EQ(fresh.shown("Background"), expected.rentGuide);
            EXPECT_EQ(fresh.shown("Accelerate"), expected.accelerate);
        }
    }
}

TEST_F(TutorialTest, OnceACarIsRentedNothingShows) {
    for (int stored : {2, -1}) {
        SCOPED_TRACE(stored);
        EconomyTestEngine fresh;
        fresh.settings().setInt("truckCount", stored);
        fresh.start("tutorial");
        EXPECT_EQ(fresh.log().lines().at(0), std::to_string(stored) + "curent index");
        for (double at : {0.1, 4.0, 13.0, 20.0}) {
            while (fresh.clock() <= at) fresh.frame();
            EXPECT_FALSE(fresh.shown("Guide") || fresh.shown("Background") ||
                         fresh.shown("Accelerate"))
                << at;
        }
    }
}

// The score panel holds the same guide objects: a rent at 4 s hides the rent guide at once; the
// guide's routine goes on and still shows the touch hint.
TEST_F(TutorialTest, ARentWhileTheGuideShowsHidesItEarly) {
    start(0);
    expectShown({4.0, true, false});
    test.component<UIScript>("Panel").RentACarPointerDown();
    EXPECT_FALSE(test.shown("Guide"));
    EXPECT_FALSE(test.shown("Background"));
    expectShown({8.1, false, false});
    expectShown({12.5, false, true});
    expectShown({14.1, false, false});
}

TEST_F(TutorialTest, TheRentButtonsClickIsLogged) {
    start(2);
    test.component<TutorialController>("Tutorial").OnclickRentCar();
    EXPECT_EQ(test.log().lines().back(), "click rent car");
}

// The hand starts with the guide (3 s): not pressed for 0.6 s, then pressed and not pressed in
// turn, 0.3 s each.
TEST_F(TutorialTest, TheHandAlternatesEveryThreeTenthsAfterShowingNotPressedFirst) {
    start(0);
    runTo(3.0);  // the frame that shows the guide; the hand's first frame is the next one
    test.frame();
    const double shownAt = test.clock() - HeadlessEngine::frameSeconds;
    // Each wait ends at the first frame past it, so the turns drift by up to a frame each: the
    // moments looked at sit well inside their turns.
    const std::pair<double, bool> pressedAt[] = {{0.1, false}, {0.45, false}, {0.78, true},
                                                 {1.1, false}, {1.42, true},  {1.75, false}};
    for (const auto& [after, pressed] : pressedAt) {
        runTo(shownAt + after);
        SCOPED_TRACE(::testing::Message() << after << " s after, clock " << test.clock() - shownAt);
        EXPECT_EQ(test.shown("Guide/Hand/Pressed"), pressed);
        EXPECT_EQ(test.shown("Guide/Hand/NotPressed"), !pressed);
    }
}

// In the game scene: the guide points at the rent button, and a tap on it rents, hides the guide
// and logs the click (a click needs the button still touchable when the finger lifts).
TEST(TutorialGameSceneTest, ATapOnTheRentButtonWhileTheGuideShows) {
    EconomyTestEngine test(StoredSettings::inMemory(), kGameScenes);
    test.start({{"score", 10000}}, "SampleScene");  // the button stays touchable for its click
    while (test.clock() <= 4.0) test.frame();
    ASSERT_TRUE(test.shown("HUD/RentCarGuide"));
    const Vec2 rent =
        test.component<UiRect>("HUD/Buttons/RentButton/Controller").screenRect().center();
    test.frame({Touch{0, TouchPhase::Began, rent, {0, 0}}});
    test.frame({Touch{0, TouchPhase::Ended, rent, {0, 0}}});
    EXPECT_FALSE(test.shown("HUD/RentCarGuide"));
    EXPECT_FALSE(test.shown("HUD/RentCarGuideBackground"));
    EXPECT_EQ(test.component<UIScript>("HUD/ScorePanel").LeveleScore(), 2);
    const auto& lines = test.log().lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "click rent car"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "0curent index"), lines.end());
}

}  // namespace
}  // namespace regolith
