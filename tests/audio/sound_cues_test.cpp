// What the player hears: each action of the game against the cues it sounds (a table), the dug
// brick's spacing, the two stored toggles obeyed (and on when missing), the loops handed to the
// speakers, and the intro's typewriter and contract. All through the sound board's record, as
// a dump shows it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/session.h"
#include "audio/sound_cues.h"
#include "carrying/polling_brick.h"
#include "city/enabling_bricks.h"
#include "digging/disbaled_dig_bricks.h"
#include "digging/truck_dig_particles.h"
#include "economy/money_button.h"
#include "economy/speed_button.h"
#include "economy/ui_script.h"
#include "platform/scene_object.h"
#include "platform/sound_board.h"
#include "platform/sound_output.h"
#include "platform/ui_widget.h"

namespace regolith {
namespace {

// The whole game, headless, in memory.
class GameRun {
  public:
    // The stored callback runs before the scene starts, so settings prepared by a test are already
    // in place when the scene first reads them. One frame is then run, so a test begins with the
    // scene's first-frame work done.
    explicit GameRun(std::string_view scene, std::function<void(StoredSettings&)> stored = {})
        : session_(config()) {
        if (stored) stored(session_.settings());
        session_.engine().start(scene);
        frame();
    }

    // Time is the frame count times the fixed step, not the system's clock, so a run goes the same
    // way on a slow machine. Multiplying afresh each frame also avoids the rounding drift of a
    // running sum. The first frame has time 0.
    void frame() {
        input_.realTime = frames_++ * static_cast<double>(input_.deltaTime);
        session_.engine().runFrame(input_);
    }
    // Counts 60 frames to the second and drops a fraction of a frame: 0.1 gives 6 frames.
    void seconds(double span) {
        for (int i = 0; i < static_cast<int>(span * 60); ++i) frame();
    }
    Engine& engine() { return session_.engine(); }
    StoredSettings& settings() { return session_.settings(); }

    // The sound board is reached through static calls, so these need no instance, and a count goes
    // on until the board is reset. A test that wants the cues of one step alone calls
    // SoundBoard::reset() just before it.
    static int played(std::string_view cue) { return count("played", cue); }
    static int muted(std::string_view cue) { return count("muted", cue); }
    static bool looping(std::string_view cue) {
        // Held in a named variable for the whole loop: before C++23 a range-for over a member of a
        // temporary does not keep that temporary alive.
        const Json record = SoundBoard::record();
        for (const auto& name : record["looping"])
            if (name.get<std::string>() == cue) return true;
        return false;
    }

  private:
    static SessionConfig config() {
        SessionConfig made;
        made.echoLog = false;
        return made;
    }
    // kind is the record's section, "played" or "muted". A cue with no entry there counts as 0, so
    // a test can ask for silence without the cue ever having been noted.
    static int count(const char* kind, std::string_view cue) {
        const Json record = SoundBoard::record()[kind];
        const auto found = record.find(std::string(cue));
        return found == record.end() ? 0 : found->get<int>();
    }

    Session session_;
    // Kept from frame to frame with only realTime changed, so no frame carries a touch; tests act
    // by raising events or dispatching to widgets instead.
    FrameInput input_;
    int frames_ = 0;
};

// One row of the table: what is done and what must be heard. A cue left out of heard must stay
// silent, so a row also guards against extra sounds.
struct ActionCase {
    const char* name;
    // Called only once the game is up, so the event it raises finds its listeners there.
    std::function<void()> act;
    std::vector<std::pair<const char*, int>> heard;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would be shown as raw bytes.
void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundForActionTest : public ::testing::TestWithParam<ActionCase> {};

// The cues of one action, the scene's steady quarry sounds aside.
TEST_P(SoundForActionTest, SoundsItsCuesOnce) {
    GameRun game("SampleScene");
    // Drops whatever the constructor's frame sounded, so that the action alone is counted.
    SoundBoard::reset();
    GetParam().act();
    // The frame after the action catches a cue sounded a second time by the next update: it would
    // count 2 where 1 is expected.
    game.frame();
    // Single-shot cues only. The music and the engine hum are loops, which the record keeps under
    // "looping".
    const std::vector<const char*> cues = {"brick_dug",       "brick_lands",    "purchase",
                                           "vehicle_arrives", "touch_boost",    "building_complete",
                                           "typewriter",      "contract_signed"};
    for (const char* cue : cues) {
        // Zero unless the row names the cue. For CarRented, purchase and vehicle_arrives expect 1
        // and the other six expect 0.
        int expected = 0;
        for (const auto& [heard, times] : GetParam().heard)
            if (std::string(heard) == cue) expected = times;
        EXPECT_EQ(GameRun::played(cue), expected) << cue;
    }
}

// The closing lambda names each test after its row, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Actions, SoundForActionTest,
    ::testing::Values(ActionCase{"BrickDug",
                                 [] { DisbaledDigBricks::OnBrickDisabled.raise(); },
                                 {{"brick_dug", 1}}},
                      ActionCase{"BrickLanded",
                                 [] { PollingBrick::OnBrickLanded.raise(); },
                                 {{"brick_lands", 1}}},
                      ActionCase{"IncomeBought",
                                 [] { MoneyButton::OnMoneyButtonPressedDecrementScore.raise(500); },
                                 {{"purchase", 1}}},
                      ActionCase{"SpeedBought",
                                 [] { SpeedButton::OnSpeedButtonPressedDecrementScore.raise(500); },
                                 {{"purchase", 1}}},
                      ActionCase{"CarRented",
                                 [] { UIScript::OnRentCarButtonPressed.raise(); },
                                 {{"purchase", 1}, {"vehicle_arrives", 1}}},
                      ActionCase{"ScreenTouched",
                                 [] { TruckDigParticles::OnPlayerTouched.raise(); },
                                 {{"touch_boost", 1}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SoundCuesTest, DugBricksSoundNoCloserTogetherThanTheirSpacing) {
    GameRun game("SampleScene");
    SoundBoard::reset();
    // No frame runs between the five events, so no game time passes and only the first is outside
    // the spacing.
    for (int brick = 0; brick < 5; ++brick) DisbaledDigBricks::OnBrickDisabled.raise();
    EXPECT_EQ(GameRun::played("brick_dug"), 1) << "five bricks in one frame";
    // Six frames, a little longer than the 0.09 s spacing that the bound below is worked out from.
    game.seconds(0.1);
    DisbaledDigBricks::OnBrickDisabled.raise();
    EXPECT_EQ(GameRun::played("brick_dug"), 2) << "a brick after the spacing";

    // The digging truck at work: heard, but never more often than the spacing allows.
    SoundBoard::reset();
    game.seconds(30);
    EXPECT_GT(GameRun::played("brick_dug"), 0);
    // 30 / 0.09 is 333 whole spacings, and one more sound can fall at the very start of the span:
    // at most 334.
    EXPECT_LE(GameRun::played("brick_dug"), static_cast<int>(30 / 0.09) + 1);
}

// Bricks fly to the building all the time once trucks unload: heard, spaced like the dug ones.
TEST(SoundCuesTest, FlyingBricksLandingOnTheBuildingAreHeardSpaced) {
    GameRun game("SampleScene");
    SoundBoard::reset();
    for (int brick = 0; brick < 5; ++brick) PollingBrick::OnBrickLanded.raise();
    EXPECT_EQ(GameRun::played("brick_lands"), 1) << "five landings in one frame";

    SoundBoard::reset();
    game.seconds(90);
    EXPECT_GT(GameRun::played("brick_lands"), 0) << "the first trucks unloaded";
    // Landings are spaced wider than dug bricks: 90 / 0.12 gives 750, plus one at the start, so at
    // most 751.
    EXPECT_LE(GameRun::played("brick_lands"), static_cast<int>(90 / 0.12) + 1);
}

// Once the whole fleet is on the road a rent still buys (the counts go on) but nothing arrives.
TEST(SoundCuesTest, ARentWithTheWholeFleetOutBringsNoVehicle) {
    // The count has to be stored before the scene starts, so that the fleet is already complete
    // when the rent comes.
    GameRun game("SampleScene", [](StoredSettings& stored) { stored.setInt("truckCount", 39); });
    SoundBoard::reset();
    UIScript::OnRentCarButtonPressed.raise();
    // Checked with no frame in between: the purchase must sound while the event is being raised.
    EXPECT_EQ(GameRun::played("purchase"), 1);
    EXPECT_EQ(GameRun::played("vehicle_arrives"), 0);
}

TEST(SoundCuesTest, AFinishedBuildingSoundsItsFanfare) {
    GameRun game("SampleScene");
    SceneObject& site = game.engine().createObject("Building");
    EnablingBricks& building = site.addComponent<EnablingBricks>();
    // The building was made after the constructor's frame, so a lookup done at that frame cannot
    // have found it. A new SoundCues, started by hand, looks again.
    SoundCues& cues = game.engine().scene().find("Sound")->addComponent<SoundCues>();
    cues.onStart();  // the new building is looked up as at the scene's first frame
    SoundBoard::reset();
    // This event belongs to the one building, unlike the static events raised in the other tests,
    // so the cues must have found this very component to hear it.
    building.OnEnablingFinished.raise();
    EXPECT_EQ(GameRun::played("building_complete"), 1);
}

TEST(SoundCuesTest, TogglesAreOnWhenMissingStoredWhenSetAndObeyed) {
    GameRun game("SampleScene");
    EXPECT_TRUE(SoundBoard::effectsOn(game.settings()));
    EXPECT_TRUE(SoundBoard::musicOn(game.settings()));
    EXPECT_TRUE(GameRun::looping("music"));
    EXPECT_TRUE(GameRun::looping("engine_hum"));

    // Setting the toggle both stores it and stops the running loop at once, without a frame. The
    // hum goes on because it follows the effects toggle, not the music one.
    SoundBoard::setMusicOn(game.settings(), false);
    EXPECT_EQ(game.settings().getInt("soundMusic"), 0);
    EXPECT_FALSE(GameRun::looping("music"));
    EXPECT_TRUE(GameRun::looping("engine_hum"));

    SoundBoard::setEffectsOn(game.settings(), false);
    EXPECT_EQ(game.settings().getInt("soundEffects"), 0);
    EXPECT_FALSE(GameRun::looping("engine_hum"));
    // Clears the counts only; the toggle lives in the settings, so effects are still off for the
    // touch below.
    SoundBoard::reset();
    TruckDigParticles::OnPlayerTouched.raise();
    EXPECT_EQ(GameRun::played("touch_boost"), 0);
    // A silenced cue is still noted, under "muted", which lets a test tell a switched-off sound
    // from one that was never asked for.
    EXPECT_EQ(GameRun::muted("touch_boost"), 1);

    SoundBoard::setMusicOn(game.settings(), true);
    EXPECT_EQ(game.settings().getInt("soundMusic"), 1);
}

TEST(SoundCuesTest, StoredTogglesOffSilenceTheNextStart) {
    GameRun game("SampleScene", [](StoredSettings& stored) {
        stored.setInt("soundEffects", 0);
        stored.setInt("soundMusic", 0);
    });
    game.seconds(20);  // the digging truck reaches the first bricks down the haul road
    EXPECT_EQ(GameRun::played("brick_dug"), 0);
    // Shows that bricks really were dug in these 20 seconds; otherwise the zero above would prove
    // nothing.
    EXPECT_GT(GameRun::muted("brick_dug"), 0);
    EXPECT_FALSE(GameRun::looping("music"));
    EXPECT_FALSE(GameRun::looping("engine_hum"));
}

TEST(SoundCuesTest, ThePanelsSwitchesFlipTheStoredTogglesAndShowTheirState) {
    GameRun game("SampleScene");
    Scene& scene = game.engine().scene();
    scene.find("HUD/SettingsPanel")->setActive(true);
    const std::string row = "HUD/SettingsPanel/Card/Sound/";
    // Clicks the widget directly, with no screen position involved, then runs a frame so the
    // switch can show its new state before it is checked.
    auto tap = [&](const std::string& toggle) {
        scene.find(row + toggle)->getComponent<UiWidget>()->dispatch(PointerEvent::Click);
        game.frame();
    };
    // Reads the object's own active flag. Each toggle has an On and an Off child, and the one that
    // is active tells the state shown.
    auto shown = [&](const std::string& path) { return scene.find(row + path)->activeSelf(); };
    EXPECT_TRUE(shown("MusicToggle/On"));
    EXPECT_FALSE(shown("MusicToggle/Off"));

    tap("MusicToggle");
    EXPECT_EQ(game.settings().getInt("soundMusic"), 0);
    EXPECT_FALSE(GameRun::looping("music"));
    EXPECT_TRUE(shown("MusicToggle/Off"));
    EXPECT_TRUE(shown("EffectsToggle/On")) << "the other switch is left alone";

    tap("EffectsToggle");
    EXPECT_EQ(game.settings().getInt("soundEffects"), 0);
    EXPECT_FALSE(GameRun::looping("engine_hum"));
    EXPECT_TRUE(shown("EffectsToggle/Off"));

    tap("MusicToggle");
    EXPECT_EQ(game.settings().getInt("soundMusic"), 1);
    EXPECT_TRUE(GameRun::looping("music"));
    EXPECT_TRUE(shown("MusicToggle/On"));
}

// Notes what the speakers were asked to do.
class RecordingOutput : public SoundOutput {
  public:
    void play(std::string_view cue) override { calls.push_back("play " + std::string(cue)); }
    void loop(std::string_view cue, bool playing) override {
        calls.push_back((playing ? "start " : "stop ") + std::string(cue));
    }
    // In the order the calls came, so the comparison checks sequence as well as content.
    std::vector<std::string> calls;
};

TEST(SoundBoardTest, SpeakersHearEachLoopStartAndStopOnceAndOnlyAllowedEffects) {
    auto settings = StoredSettings::inMemory();
    SoundBoard::reset();
    RecordingOutput speakers;
    // The board is given a pointer to a local object, so it must be set back to nullptr before
    // this test returns.
    SoundBoard::setOutput(&speakers);
    SoundBoard::loop(*settings, "music", true);
    SoundBoard::loop(*settings, "music", true);  // wanted again: already playing
    SoundBoard::play(*settings, "purchase");
    SoundBoard::setMusicOn(*settings, false);
    SoundBoard::setEffectsOn(*settings, false);
    SoundBoard::play(*settings, "purchase");
    // The loop is still wanted although it was silenced, so turning music on starts it again
    // without another loop() call.
    SoundBoard::setMusicOn(*settings, true);
    SoundBoard::loop(*settings, "music", false);
    SoundBoard::setOutput(nullptr);
    SoundBoard::reset();
    // Eight steps give five calls. The repeated loop request, turning effects off with no effect
    // looping, and the purchase after that reach no speaker.
    EXPECT_EQ(speakers.calls,
              (std::vector<std::string>{"start music", "play purchase", "stop music", "start music",
                                        "stop music"}));
}

TEST(SoundCuesTest, TheIntroTypesItsLettersAndSigningSoundsOnce) {
    GameRun game("Velkor");
    game.seconds(3);
    const int letters = GameRun::played("typewriter");
    EXPECT_GT(letters, 10);
    // Three seconds at ten letters a second make 30, plus one for a letter typed right at the
    // start: at most 31.
    EXPECT_LE(letters, 3 * 10 + 1) << "one key per letter, ten letters a second";
    EXPECT_EQ(GameRun::played("contract_signed"), 0);
    EXPECT_TRUE(GameRun::looping("music"));

    game.engine().scene().find("Canvas/Contract")->setActive(true);  // as at the story's end
    game.engine()
        .scene()
        .find("Canvas/Contract/Paper/SignButton")
        ->getComponent<UiWidget>()
        ->dispatch(PointerEvent::Click);
    game.seconds(1);
    EXPECT_EQ(GameRun::played("contract_signed"), 1);
    EXPECT_TRUE(GameRun::looping("music")) << "the music plays on into the next scene";
}

TEST(SoundCuesTest, AReturningPlayersSkippedIntroSignsNothing) {
    // The stored scene is set before the start, so the intro is skipped from the outset and the
    // skip itself must not sound the signing.
    GameRun game("Velkor", [](StoredSettings& stored) { stored.setInt("scene", 1); });
    game.seconds(2);
    EXPECT_EQ(GameRun::played("contract_signed"), 0);
}

}  // namespace
}  // namespace regolith
