// What a player sees and can do outside the game's own rules: a settings file that could not be
// read is told in the game (as well as on stderr), the back button (Escape on the desktop) opens
// and closes the settings panel and dismisses the notice, Quit in the panel ends the run storing
// the progress, and the progress of the first minute survives a kill after 70 seconds.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "app/session.h"
#include "economy/settings_panel.h"
#include "economy/ui_script.h"
#include "feedback/progress_notice.h"
#include "platform/engine_fixture.h"
#include "platform/scene_object.h"
#include "platform/ui_label.h"
#include "platform/ui_widget.h"

namespace regolith {
namespace {

// The whole game, headless, with its store in a folder of its own.
class StoredRun {
  public:
    StoredRun(const std::filesystem::path& folder, std::string_view scene, bool canQuit = true)
        : session_(config(folder, canQuit)) {
        session_.engine().start(scene);
        frame();
    }
    void frame(bool back = false) {
        FrameInput input;
        input.realTime = frames_++ * static_cast<double>(input.deltaTime);
        input.back = back;
        session_.engine().runFrame(input);
    }
    void seconds(double span) {
        for (int i = 0; i < static_cast<int>(span * 60 + 0.5); ++i) frame();
    }
    Engine& engine() { return session_.engine(); }
    SceneObject& find(const std::string& path) {
        SceneObject* found = engine().scene().find(path);
        if (!found) throw std::runtime_error("no " + path);
        return *found;
    }
    bool shown(const std::string& path) { return find(path).activeInHierarchy(); }
    void click(const std::string& path) {
        find(path).getComponent<UiWidget>()->dispatch(PointerEvent::Click);
        frame();
    }
    const std::vector<std::string>& logLines() { return session_.log().lines(); }
    Session& session() { return session_; }
    std::string noticeText(const std::string& notice) {
        return find(notice + "/Card/Text").getComponent<UiLabel>()->text();
    }

  private:
    static SessionConfig config(const std::filesystem::path& folder, bool canQuit) {
        SessionConfig made;
        made.dataDir = folder;
        made.canQuit = canQuit;
        made.echoLog = false;
        return made;
    }
    Session session_;
    int frames_ = 0;
};

TEST(ProgressNoticeTest, AnUnreadableFileIsToldInTheGameNamingWhereItWasKept) {
    TempFolder folder("notice");
    folder.write("settings.db", "this is not a database, it is a note");
    StoredRun run(folder.path(), "Velkor");
    ASSERT_TRUE(run.shown("Canvas/Notice")) << "a kept-aside start is a first start: the intro";
    EXPECT_EQ(run.find("Canvas/Notice/Card/Text").getComponent<UiLabel>()->text(),
              "Your saved progress could not be read. It was kept aside as "
              "settings.db.unreadable-1 and a new game has started.");
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "settings.db.unreadable-1"));
    bool told = false;
    for (const std::string& line : run.logLines())
        told = told || line.find("could not be read") != std::string::npos;
    EXPECT_TRUE(told) << "the log (stderr) says it too";

    run.click("Canvas/Notice/Card/Ok");
    EXPECT_FALSE(run.shown("Canvas/Notice"));
    run.engine().loadScene("SampleScene");
    run.frame();
    EXPECT_FALSE(run.shown("HUD/Notice")) << "told once a run";
}

TEST(ProgressNoticeTest, AReadableOrMissingFileShowsNoNotice) {
    TempFolder folder("no-notice");
    {
        StoredRun first(folder.path(), "Velkor");
        EXPECT_FALSE(first.shown("Canvas/Notice")) << "no file yet";
    }
    StoredRun again(folder.path(), "SampleScene");
    EXPECT_FALSE(again.shown("HUD/Notice"));
}

// A second game on the same progress plays from it and tells the player it will not save; the
// first game's saves are untouched by it.
TEST(ProgressNoticeTest, ASecondGameOnTheSameFolderSaysItWillNotSave) {
    TempFolder folder("two-games");
    StoredRun first(folder.path(), "SampleScene");
    first.session().engine().pause(true);
    first.session().engine().pause(false);
    const float firstMoney = first.session().settings().getFloat("score");
    {
        StoredRun second(folder.path(), "SampleScene");
        ASSERT_TRUE(second.shown("HUD/Notice"));
        EXPECT_EQ(second.noticeText("HUD/Notice"),
                  "The game is already open on this progress (another game (process " +
                      std::to_string(getpid()) +
                      ")). You can play here too, but this game will not be saved.");
        EXPECT_FALSE(second.session().settings().writable());
        second.seconds(2);
        second.session().settings().setFloat("score", 1e6f);
        second.session().shutdown();
        EXPECT_NE(second.session().settings().unsavedAtClose(), "");
    }
    first.session().shutdown();
    auto stored = StoredSettings::open(folder.path(), [](const std::string&) {});
    EXPECT_NE(stored->getFloat("score"), 1e6f);
    EXPECT_EQ(stored->getFloat("score"), first.session().settings().getFloat("score"));
    EXPECT_GE(stored->getFloat("score"), firstMoney);
}

// Another program takes the file's write lock mid-play: the next save cannot be made, and the
// notice says so at the start of the next frame, over the game already on screen.
TEST(ProgressNoticeTest, ALockTakenMidPlayIsToldOnTheNextFrame) {
    TempFolder folder("lock-mid-play");
    StoredRun run(folder.path(), "SampleScene");
    ASSERT_FALSE(run.shown("HUD/Notice"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder.path() / "settings.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    run.engine().pause(true);
    run.engine().pause(false);
    EXPECT_FALSE(run.shown("HUD/Notice")) << "not in the middle of the pause's broadcast";
    run.frame();
    ASSERT_TRUE(run.shown("HUD/Notice"));
    EXPECT_EQ(run.noticeText("HUD/Notice"),
              "Another program is using the file your progress is kept in. Your progress is "
              "saved when the file is free.");
    run.frame(true);
    EXPECT_FALSE(run.shown("HUD/Notice"));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    run.engine().pause(true);
    EXPECT_FALSE(run.session().settings().savePending()) << "saved once the file was free";
}

TEST(BackButtonTest, OpensAndClosesTheSettingsPanelAndFirstDismissesANotice) {
    TempFolder folder("back");
    folder.write("settings.db", "not a database");
    StoredRun run(folder.path(), "SampleScene");
    ASSERT_TRUE(run.shown("HUD/Notice"));
    run.frame(true);
    EXPECT_FALSE(run.shown("HUD/Notice"));
    EXPECT_FALSE(run.shown("HUD/SettingsPanel")) << "one press, one thing closed";
    run.frame(true);
    EXPECT_TRUE(run.shown("HUD/SettingsPanel"));
    run.frame();
    EXPECT_TRUE(run.shown("HUD/SettingsPanel")) << "held open until the next press";
    run.frame(true);
    EXPECT_FALSE(run.shown("HUD/SettingsPanel"));
}

TEST(QuitButtonTest, QuitsAtTheEndOfTheFrameStoringTheProgress) {
    TempFolder folder("quit");
    float money = -1;
    {
        StoredRun run(folder.path(), "SampleScene");
        run.seconds(5);
        run.find("HUD/SettingsPanel").setActive(true);
        run.click("HUD/SettingsPanel/Card/Quit");
        EXPECT_TRUE(run.engine().quitting());
        money = run.find("HUD/ScorePanel").getComponent<UIScript>()->Score();
    }
    auto stored = StoredSettings::open(folder.path(), [](const std::string&) {});
    ASSERT_TRUE(stored->hasFloat("score"));
    EXPECT_EQ(stored->getFloat("score"), money);
}

// In a browser page the player closes the page: no Quit to stop the game on its last frame.
TEST(QuitButtonTest, WhereTheGameCannotEndItselfThePanelHasNoQuit) {
    TempFolder folder("no-quit");
    StoredRun run(folder.path(), "SampleScene", false);
    run.find("HUD/SettingsPanel").setActive(true);
    run.frame();
    EXPECT_FALSE(run.shown("HUD/SettingsPanel/Card/Quit"));
    run.find("HUD/SettingsPanel").getComponent<SettingsPanel>()->QuitPressed();
    run.frame();
    EXPECT_FALSE(run.engine().quitting());
}

// The money the game had at the end of its first minute of play (the frame of the save).
float moneyAfterTheFirstMinute() {
    TempFolder folder("minute");
    StoredRun run(folder.path(), "SampleScene");
    run.seconds(Engine::kAutosaveSeconds - 1.0 / 60);
    return run.find("HUD/ScorePanel").getComponent<UIScript>()->Score();
}

// Runs the game in a child process for `seconds` and kills it there, as a crash or a power cut
// would: no quit, no pause, nothing closed.
void playAndKill(const std::filesystem::path& folder, double seconds) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        {
            StoredRun run(folder, "SampleScene");
            run.seconds(seconds);
            kill(getpid(), SIGKILL);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(AutosaveTest, AKillAfterSeventySecondsKeepsTheMoneyOfTheFirstMinute) {
    const float expected = moneyAfterTheFirstMinute();
    ASSERT_GT(expected, 0);
    TempFolder killed("killed");
    playAndKill(killed.path(), 70);
    auto stored = StoredSettings::open(killed.path(), [](const std::string&) {});
    EXPECT_EQ(stored->getFloat("score"), expected);

    TempFolder early("killed-early");
    playAndKill(early.path(), 50);
    auto before = StoredSettings::open(early.path(), [](const std::string&) {});
    EXPECT_FALSE(before->hasFloat("score")) << "nothing stored before the first minute is up";
}

}  // namespace
}  // namespace regolith
