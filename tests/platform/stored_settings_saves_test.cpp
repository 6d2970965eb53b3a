// What a save writes and when: only changed entries, no transaction when nothing changed, one for
// a whole batch (as the engine's pause and quit make), in order from the writer thread, and a file
// locked by another program that holds up no frame: the save is kept pending, reported once, made
// once the file is free; a lock that even refuses reading is never taken for a damaged file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/stored_settings.h"
#include "platform/stored_settings_database.h"

using namespace regolith;

namespace fs = std::filesystem;

namespace {

// Another program with the store open: it can hold the write lock, and read what is committed.
class OtherProgram {
  public:
    explicit OtherProgram(const fs::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~OtherProgram() { sqlite3_close(db_); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool lock() { return exec("BEGIN IMMEDIATE"); }
    bool unlock() { return exec("COMMIT"); }
    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == 0; }
    // Moves on whenever another connection commits to the file.
    long long commitsSeen() { return number("PRAGMA data_version"); }
    long long intValue(const char* key) {
        return number((std::string("SELECT value FROM ints WHERE key = '") + key + "'").c_str());
    }

  private:
    long long number(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        long long value =
            sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        return value;
    }
    sqlite3* db_ = nullptr;
};

class StoreSavesTest : public ::testing::Test {
  protected:
    StoreSavesTest()
        : folder(fs::temp_directory_path() /
                 ("regolith-saves-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        settings =
            StoredSettings::open(folder, [this](const std::string& m) { warnings.push_back(m); });
        settings->setInt("scene", 1);
        settings->save();
    }
    ~StoreSavesTest() override {
        settings.reset();
        fs::remove_all(folder);
    }

    fs::path folder;
    std::vector<std::string> warnings;
    std::unique_ptr<StoredSettings> settings;
};

TEST_F(StoreSavesTest, ASaveWithNothingChangedCommitsNothing) {
    OtherProgram other(folder / "settings.db");
    const long long before = other.commitsSeen();
    settings->setInt("scene", 1);  // the value it already has
    settings->save();
    EXPECT_EQ(other.commitsSeen(), before);
    settings->setInt("scene", 2);
    settings->save();
    EXPECT_NE(other.commitsSeen(), before);
    EXPECT_EQ(other.intValue("scene"), 2);
}

TEST_F(StoreSavesTest, SavesInsideABatchAreOneCommitWhenTheLastBatchEnds) {
    OtherProgram other(folder / "settings.db");
    const long long before = other.commitsSeen();
    {
        auto outer = settings->batchSaves();
        {
            auto inner = settings->batchSaves();
            for (int value = 2; value <= 4; ++value) {
                settings->setInt("scene", value);
                settings->save();
            }
        }
        EXPECT_EQ(other.commitsSeen(), before) << "the outer batch is still open";
    }
    EXPECT_NE(other.commitsSeen(), before);
    EXPECT_EQ(other.intValue("scene"), 4);
}

// The other program holds the write lock: saves come back at once (not after a long busy wait),
// are reported once, and what they would have written is written once the lock is gone.
TEST_F(StoreSavesTest, ALockedFileKeepsTheSavePendingReportsItOnceAndLosesNothing) {
    OtherProgram other(folder / "settings.db");
    ASSERT_TRUE(other.lock());
    for (int value = 2; value <= 4; ++value) {
        settings->setInt("scene", value);
        settings->setFloat("money", static_cast<float>(value));
        const auto began = std::chrono::steady_clock::now();
        settings->save();
        // Far above the short wait a save allows itself, far below the seconds it used to wait.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(500));
        EXPECT_TRUE(settings->savePending());
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("locked by another program"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find((folder / "settings.db").string()), std::string::npos);
    ASSERT_TRUE(other.unlock());
    EXPECT_EQ(other.intValue("scene"), 1) << "nothing reached the file while it was locked";

    settings->save();
    EXPECT_FALSE(settings->savePending());
    EXPECT_EQ(other.intValue("scene"), 4);
    settings.reset();
    auto reopened = StoredSettings::open(folder, [](const std::string&) {});
    EXPECT_EQ(reopened->getFloat("money"), 4.0f);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(StoreSavesTest, APendingSaveIsMadeAtClose) {
    {
        OtherProgram other(folder / "settings.db");
        ASSERT_TRUE(other.lock());
        settings->setInt("scene", 7);
        settings->save();
        ASSERT_TRUE(settings->savePending());
    }  // the other program ends, its lock with it
    settings->close();
    EXPECT_EQ(StoredSettings::open(folder, [](const std::string&) {})->getInt("scene"), 7);
}

// Locks another program may hold on the store, by the statements it ran.
struct LockCase {
    const char* name;
    std::vector<const char*> statements;
};

class LockedAtStartTest : public StoreSavesTest, public ::testing::WithParamInterface<LockCase> {};

// Neither reading nor writing is allowed: the game must not take the file for a damaged one, must
// not move it, and must not write a new game over it once the lock is gone.
TEST_P(LockedAtStartTest, TheFileIsNeitherKeptAsideNorWrittenOver) {
    settings->setInt("generalIndex", 16);
    settings->save();
    settings.reset();
    OtherProgram other(folder / "settings.db");
    for (const char* statement : GetParam().statements) ASSERT_TRUE(other.exec(statement));

    auto locked =
        StoredSettings::open(folder, [this](const std::string& m) { warnings.push_back(m); });
    EXPECT_EQ(locked->getInt("generalIndex"), 0) << "the file could not be read: defaults";
    EXPECT_FALSE(locked->writable());
    ASSERT_EQ(locked->notices().size(), 1u);
    EXPECT_EQ(locked->notices()[0].trouble, StoredSettings::Trouble::InUseAtStart);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("locked by another program"), std::string::npos) << warnings[0];
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos)
            << entry.path();

    locked->setInt("generalIndex", 6);
    locked->save();
    ASSERT_TRUE(other.exec("COMMIT"));
    locked->close();
    EXPECT_FALSE(locked->unsavedAtClose().empty()) << "the session's changes are said to be lost";
    EXPECT_EQ(other.intValue("generalIndex"), 16);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, LockedAtStartTest,
    ::testing::Values(LockCase{"ExclusiveTransactionInRollbackMode",
                               {"PRAGMA journal_mode=DELETE", "BEGIN EXCLUSIVE"}},
                      LockCase{"ExclusiveLockingMode",
                               {"PRAGMA locking_mode=EXCLUSIVE", "BEGIN EXCLUSIVE",
                                "INSERT OR REPLACE INTO ints VALUES('other', 1)"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The lock lets the game read but not write, and lasts through the quit: the game plays from
// what it read, keeps its changes, waits a bounded time at close and then says the session is
// lost.
TEST_F(StoreSavesTest, AWriteLockHeldThroughTheQuitIsToldAndNothingIsRenamed) {
    settings->setInt("generalIndex", 16);
    settings->save();
    settings.reset();
    OtherProgram other(folder / "settings.db");
    ASSERT_TRUE(other.lock());

    auto game =
        StoredSettings::open(folder, [this](const std::string& m) { warnings.push_back(m); });
    EXPECT_EQ(game->getInt("generalIndex"), 16);
    EXPECT_TRUE(game->writable());
    game->setInt("generalIndex", 18);
    game->save();
    EXPECT_TRUE(game->savePending());
    ASSERT_EQ(game->notices().size(), 1u);
    EXPECT_EQ(game->notices()[0].trouble, StoredSettings::Trouble::WaitingForTheFile);

    game->close();
    EXPECT_NE(game->unsavedAtClose(), "");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find("could not be saved"), std::string::npos) << warnings[1];
    ASSERT_TRUE(other.unlock());
    EXPECT_EQ(other.intValue("generalIndex"), 16);
    EXPECT_TRUE(fs::exists(folder / "settings.db"));
}

// A file on a disk that fills up and frees again on cue; it keeps what reached it, and the
// "progress" value of every write, in the order the writes came.
struct DiskState {
    std::atomic<bool> full{false};
    std::mutex mutex;
    StoredSettings::Database::Ints ints;
    std::vector<int> progressWritten;
};

class FillingDisk final : public StoredSettings::Database {
  public:
    explicit FillingDisk(DiskState& state) : Database("filling/settings.db"), state_(state) {}
    void load(Ints&, Floats&) override {}
    void write(const Ints& changedInts, const Floats&, int) override {
        if (state_.full) throw StoreError(StoreFault::Full, "database or disk is full");
        std::lock_guard lock(state_.mutex);
        for (const auto& [key, value] : changedInts) state_.ints[key] = value;
        if (auto progress = changedInts.find("progress"); progress != changedInts.end())
            state_.progressWritten.push_back(progress->second);
    }

  private:
    DiskState& state_;
};

class SaveModeTest : public ::testing::TestWithParam<StoredSettings::SaveMode> {
  protected:
    std::unique_ptr<StoredSettings> openOn(DiskState& disk) {
        StoredSettings::Options options;
        options.mode = GetParam();
        return StoredSettings::overDatabase(
            std::make_unique<FillingDisk>(disk),
            [this](const std::string& m) { warnings.push_back(m); }, options);
    }
    std::vector<std::string> warnings;
};

// A full disk mid-play: told once (stderr and screen), the changes kept and tried again until
// they are written; a second spell after a recovery is told again.
TEST_P(SaveModeTest, AFullDiskIsToldOnceAndSavingGoesOnUntilItWorks) {
    DiskState disk;
    auto settings = openOn(disk);
    disk.full = true;
    for (int value = 1; value <= 3; ++value) {
        settings->setInt("progress", value);
        settings->save();
        settings->waitForWrites();
        settings->poll();
    }
    EXPECT_TRUE(settings->savePending());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("database or disk is full"), std::string::npos) << warnings[0];
    ASSERT_EQ(settings->notices().size(), 1u);
    EXPECT_EQ(settings->notices()[0].trouble, StoredSettings::Trouble::SaveFailed);
    EXPECT_EQ(settings->notices()[0].detail, "the disk is full");

    disk.full = false;
    settings->save();  // nothing new: the pending save is tried again
    settings->waitForWrites();
    EXPECT_FALSE(settings->savePending());
    EXPECT_EQ(disk.ints["progress"], 3);
    EXPECT_EQ(settings->savesWritten(), 3u);

    disk.full = true;
    settings->setInt("progress", 4);
    settings->save();
    settings->waitForWrites();
    settings->poll();
    EXPECT_EQ(warnings.size(), 2u) << "a new spell of failures is told again";
    EXPECT_EQ(settings->notices().size(), 1u) << "the screen tells each kind once";
    settings->close();
    EXPECT_EQ(settings->unsavedAtClose(), "database or disk is full");
    EXPECT_EQ(disk.ints["progress"], 3);
}

// Saves reach the file in the order they were made, whatever the writer merges, and the last
// one is there once the writes are waited for.
TEST_P(SaveModeTest, SavesAreWrittenInTheOrderTheyWereMade) {
    DiskState disk;
    auto settings = openOn(disk);
    for (int value = 1; value <= 200; ++value) {
        settings->setInt("progress", value);
        settings->setInt("key" + std::to_string(value % 7), value);
        settings->save();
    }
    settings->waitForWrites();
    std::lock_guard lock(disk.mutex);
    ASSERT_FALSE(disk.progressWritten.empty());
    EXPECT_TRUE(std::is_sorted(disk.progressWritten.begin(), disk.progressWritten.end()));
    EXPECT_EQ(disk.progressWritten.back(), 200);
    for (int key = 0; key < 7; ++key)
        EXPECT_EQ(disk.ints["key" + std::to_string(key)], 200 - (200 - key) % 7) << key;
    EXPECT_EQ(settings->savesWritten(), 200u);
}

INSTANTIATE_TEST_SUITE_P(Modes, SaveModeTest,
                         ::testing::Values(StoredSettings::SaveMode::InTheCall,
                                           StoredSettings::SaveMode::OnWriterThread),
                         [](const auto& mode) {
                             return std::string(mode.param == StoredSettings::SaveMode::InTheCall
                                                    ? "InTheCall"
                                                    : "OnWriterThread");
                         });

}  // namespace
