// The game binary when its progress cannot simply be saved: a folder it cannot write, a lock
// held by another program through the whole run, another game on the same folder, a file size
// limit. Each run plays from what it can read, says on screen and on stderr what became of the
// session, and exits 1 when the session's progress did not reach the file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/data_folder_lock.h"
#include "platform/engine_fixture.h"
#include "platform/stored_settings.h"

namespace regolith {
namespace {

using Json = nlohmann::json;

// A data folder holding a game in progress: building 16, some money.
void storeAGameInProgress(const std::filesystem::path& folder) {
    auto settings = StoredSettings::open(folder, [](const std::string&) {});
    settings->setInt("scene", 1);
    settings->setInt("generalIndex", 16);
    settings->setFloat("score", 1234.0f);
    settings->save();
    settings->close();
}

StoredSettings& reopened(std::unique_ptr<StoredSettings>& holder,
                         const std::filesystem::path& folder) {
    holder = StoredSettings::open(folder, [](const std::string&) {});
    return *holder;
}

// The run's arguments after the binary: the game scene for a few seconds, with a dump at the end;
// past the first minute, the autosave has been tried.
std::string gameRun(const std::filesystem::path& data, const std::filesystem::path& dump,
                    const std::string& seconds = "2") {
    return "--headless --quiet --scene SampleScene --seconds " + seconds + " --data-dir '" +
           data.string() + "' --dump '" + dump.string() + "'";
}

Json readDump(const std::filesystem::path& file) {
    std::ifstream in(file);
    return in ? Json::parse(in) : Json();
}

// The notice's text when it is on screen in the dump; empty when it is not.
std::string noticeShown(const Json& dump) {
    bool shown = false;
    for (const auto& object : dump.value("objects", Json::array())) {
        if (object["path"] == "HUD/Notice") shown = object["activeInHierarchy"].get<bool>();
        if (object["path"] == "HUD/Notice/Card/Text" && shown)
            for (const auto& component : object["components"])
                if (component["type"] == "UiLabel") return component["fields"]["text"];
    }
    return "";
}

// Runs the binary as a user who cannot write `folder`: root, as tests often run, writes
// anywhere, so then as nobody, over a folder root owns; otherwise over a folder made read-only.
ProgramRun runWithoutWriteAccess(const std::filesystem::path& folder,
                                 const std::string& arguments) {
    if (geteuid() != 0) {
        chmod(folder.c_str(), 0555);
        ProgramRun run = runRegolith(arguments);
        chmod(folder.c_str(), 0755);
        return run;
    }
    return test_files::runCommand("setpriv --reuid=65534 --regid=65534 --clear-groups " +
                                  std::string(REGOLITH_BINARY) + " " + arguments);
}

TEST(ProgressKeptTest, AFolderThatCannotBeWrittenShowsTheProgressAndSaysItWillNotBeSaved) {
    TempFolder data("read-only-data"), out("read-only-out");
    storeAGameInProgress(data.path());
    chmod(out.path().c_str(), 0777);
    const ProgramRun run =
        runWithoutWriteAccess(data.path(), gameRun(data.path(), out.path() / "dump.json"));
    if (run.exitCode == 126 || run.exitCode == 127)
        GTEST_SKIP() << "the binary cannot be run without write access here: " << run.output;
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("cannot be written"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("progress could not be saved"), std::string::npos) << run.output;
    const Json dump = readDump(out.path() / "dump.json");
    ASSERT_TRUE(dump.contains("settings")) << run.output;
    EXPECT_EQ(dump["settings"]["ints"]["generalIndex"], 16) << "the progress is played from";
    EXPECT_EQ(noticeShown(dump),
              "Your progress cannot be saved: the game's data folder cannot be written. You can "
              "play, but this game will not be saved.");
    std::unique_ptr<StoredSettings> after;
    EXPECT_EQ(reopened(after, data.path()).getInt("generalIndex"), 16);
}

TEST(ProgressKeptTest, ALockHeldThroughTheRunEndsItWithAnErrorAndTheFileAsItWas) {
    TempFolder data("locked-data"), out("locked-out");
    storeAGameInProgress(data.path());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data.path() / "settings.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const ProgramRun run = runRegolith(gameRun(data.path(), out.path() / "dump.json", "62"));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("progress could not be saved"), std::string::npos) << run.output;
    const Json dump = readDump(out.path() / "dump.json");
    EXPECT_EQ(dump["settings"]["ints"]["generalIndex"], 16);
    EXPECT_EQ(noticeShown(dump),
              "Another program is using the file your progress is kept in. Your progress is "
              "saved when the file is free.");
    std::unique_ptr<StoredSettings> after;
    EXPECT_EQ(reopened(after, data.path()).getInt("generalIndex"), 16);
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos);
}

TEST(ProgressKeptTest, ASecondGameOnTheFolderPlaysWithoutSavingAndSaysWhoHoldsIt) {
    TempFolder data("held-data"), out("held-out");
    storeAGameInProgress(data.path());
    DataFolderLock firstGame(data.path());
    ASSERT_TRUE(firstGame.held());
    const ProgramRun run = runRegolith(gameRun(data.path(), out.path() / "dump.json"));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("process " + std::to_string(getpid())), std::string::npos)
        << run.output;
    const Json dump = readDump(out.path() / "dump.json");
    EXPECT_EQ(dump["settings"]["ints"]["generalIndex"], 16);
    EXPECT_NE(noticeShown(dump).find("will not be saved"), std::string::npos);
}

// A file size limit (ulimit -f) below what a save needs: the write fails with a message, it
// does not kill the game with SIGXFSZ.
TEST(ProgressKeptTest, AFileSizeLimitFailsTheSaveWithAMessageInsteadOfKillingTheGame) {
    TempFolder data("size-limit");
    storeAGameInProgress(data.path());
    const auto size = std::filesystem::file_size(data.path() / "settings.db");
    const std::string command = "sh -c \"ulimit -f " + std::to_string(size / 1024) + " && exec " +
                                REGOLITH_BINARY +
                                " --headless --quiet --scene SampleScene --seconds 2 --data-dir '" +
                                data.path().string() + "'\"";
    const auto [exitCode, output] = test_files::runCommand(command);
    ASSERT_NE(exitCode, -1) << "killed by a signal: " << output;
    EXPECT_EQ(exitCode, 1) << output;
    EXPECT_NE(output.find("progress could not be saved"), std::string::npos) << output;
    std::unique_ptr<StoredSettings> after;
    EXPECT_EQ(reopened(after, data.path()).getInt("generalIndex"), 16);
}

}  // namespace
}  // namespace regolith
