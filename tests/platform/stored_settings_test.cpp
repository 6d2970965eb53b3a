// Stored settings against real files: round trips, files that cannot be read, and a writer
// process killed at random moments mid-save.
#include "platform/stored_settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <thread>

#include "support/test_files.h"

using namespace regolith;

namespace fs = std::filesystem;

namespace {

using test_files::readFile;
using test_files::writeFile;

// Fixture for tests on real files: each test gets its own folder, removed again at the end.
// Warnings from every open() in a test land in one list, so a count of 1 checked after a second
// open means that the second one was silent. The callback holds a pointer to the fixture, so a
// store must not outlive its test.
class StoredSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { folder = test_files::freshTestFolder(); }
    void TearDown() override { fs::remove_all(folder); }

    std::unique_ptr<StoredSettings> open() {
        return StoredSettings::open(folder,
                                    [this](const std::string& m) { warnings.push_back(m); });
    }
    // Path of the store's main file, for tests that put bytes there before the first open().
    fs::path store() const { return folder / "settings.db"; }

    fs::path folder;
    std::vector<std::string> warnings;
};

TEST_F(StoredSettingsTest, EntriesSurviveReopenExactly) {
    // Values that break on a detour through short decimal text or a flush of tiny numbers to zero:
    // 0.1f and a third have no exact binary form, denorm_min is the smallest float above zero, and
    // 16777215 fills all 24 bits of the significand.
    const std::vector<float> floats = {0.1f,
                                       1.0f / 3.0f,
                                       -2.5f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       16777215.0f};
    const std::vector<int> ints = {0, -1, 7, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()};
    {
        auto settings = open();
        for (size_t i = 0; i < floats.size(); ++i)
            settings->setFloat("f" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < ints.size(); ++i) settings->setInt("i" + std::to_string(i), ints[i]);
        // Never written: a value that became NaN or infinity is a fault, not progress.
        settings->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        settings->setFloat("infinity", std::numeric_limits<float>::infinity());
        // Keys are data, never SQL.
        settings->setInt("it's \"quoted\"; DROP TABLE ints; --", 5);
        settings->setInt("scene", 1);
        settings->setFloat("scene", 2.0f);  // integers and floats are apart under one key
        settings->save();
        settings->close();
    }
    // Two values were refused, NaN and infinity, yet one warning is expected. The check is an
    // ASSERT because the next line indexes the list.
    ASSERT_EQ(warnings.size(), 1u) << "one word on the values not written";
    EXPECT_NE(warnings[0].find("not a finite number"), std::string::npos) << warnings[0];
    auto reopened = open();
    EXPECT_EQ(warnings.size(), 1u);
    for (size_t i = 0; i < floats.size(); ++i) {
        // Bits are compared, so nothing counts as close enough: denorm_min has the bits 0x00000001
        // and would come back as 0 after the slightest rounding down.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reopened->getFloat("f" + std::to_string(i))),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << floats[i];
    }
    for (size_t i = 0; i < ints.size(); ++i) {
        EXPECT_EQ(reopened->getInt("i" + std::to_string(i)), ints[i]);
    }
    EXPECT_FALSE(reopened->hasFloat("nan"));
    EXPECT_FALSE(reopened->hasFloat("infinity"));
    EXPECT_EQ(reopened->getInt("it's \"quoted\"; DROP TABLE ints; --"), 5);
    EXPECT_EQ(reopened->getInt("scene"), 1);
    EXPECT_EQ(reopened->getFloat("scene"), 2.0f);
}

// A getter answers 0 both for a stored zero and for a missing key; only hasInt and hasFloat tell
// them apart. The float "score" must not show through getInt either, as the two kinds have
// separate entries.
TEST_F(StoredSettingsTest, MissingKeysReadZero) {
    auto settings = open();
    settings->setFloat("score", 3.0f);
    EXPECT_EQ(settings->getInt("score"), 0);
    EXPECT_FALSE(settings->hasInt("score"));
    EXPECT_TRUE(settings->hasFloat("score"));
    EXPECT_EQ(settings->getFloat("rentLevel"), 0.0f);
    EXPECT_FALSE(settings->hasFloat("rentLevel"));
}

// The count moves when a set alters an entry. Here the first 1 and the first 2.5 count, their
// repeats and the save do not, which makes before + 2; going back to 0 is a new value again and
// makes before + 3.
TEST_F(StoredSettingsTest, ChangesCountOnlyEntriesThatTookANewValue) {
    auto settings = open();
    const auto before = settings->changes();
    settings->setInt("batterySaver", 1);
    settings->setInt("batterySaver", 1);
    settings->setFloat("score", 2.5f);
    settings->setFloat("score", 2.5f);
    settings->save();
    EXPECT_EQ(settings->changes(), before + 2);
    settings->setInt("batterySaver", 0);
    EXPECT_EQ(settings->changes(), before + 3);
}

// close() is no hidden save: "notSaved" was set after the last save() and is dropped, although the
// store was still open. Calls after close() must be harmless and leave the file alone.
TEST_F(StoredSettingsTest, OnlySavedStateReachesTheFile) {
    {
        auto settings = open();
        settings->setInt("saved", 1);
        settings->save();
        settings->setInt("notSaved", 2);
        settings->close();
        settings->setInt("afterClose", 3);
        settings->save();  // ignored once closed
    }
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("saved"), 1);
    EXPECT_FALSE(reopened->hasInt("notSaved"));
    EXPECT_FALSE(reopened->hasInt("afterClose"));
}

TEST_F(StoredSettingsTest, FolderThatCannotHoldTheStoreRunsFromMemory) {
    // The parent folder exists but this child does not, and opening the store must not create it,
    // as the last check confirms.
    folder /= "missing";
    auto settings = open();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("will not be saved"), std::string::npos) << warnings[0];
    settings->setInt("scene", 1);
    settings->save();
    EXPECT_EQ(settings->getInt("scene"), 1);
    EXPECT_FALSE(fs::exists(folder));
}

// A valid store whose schema text is patched in place (same length), so that SQLite reads it
// fine but it is not the store's schema.
std::string patchedStore(const fs::path& folder, const std::string& from, const std::string& to) {
    {
        // The inner scope closes the store before its bytes are read; entries still waiting in a
        // write-ahead log beside the file would be absent from them.
        auto settings = StoredSettings::open(folder, [](const std::string&) {});
        settings->setInt("scene", 1);
        settings->save();
    }
    const fs::path file = folder / "settings.db";
    std::string bytes = readFile(file);
    fs::remove(file);
    const auto at = bytes.find(from);
    // SQLite keeps schema text in records with stored lengths, so a replacement of another size
    // would shift the bytes behind it and damage the page itself. An empty result makes the
    // calling test fail at its check for empty contents.
    if (at == std::string::npos || from.size() != to.size()) return "";
    return bytes.replace(at, from.size(), to);
}

// One kind of bad file: contents builds its bytes and may use the folder as a workshop, as
// patchedStore does, before the test puts the result in place.
struct UnreadableCase {
    const char* name;
    std::function<std::string(const fs::path& folder)> contents;
};

// GoogleTest finds this by argument type and prints the case's name rather than the raw bytes of
// the struct.
void PrintTo(const UnreadableCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class UnreadableStoreTest : public StoredSettingsTest,
                            public ::testing::WithParamInterface<UnreadableCase> {};

// The name ending in 1 is already taken, so the bad file has to move to 2 without touching the
// earlier one. Its bytes must arrive unchanged, and the fresh store in its place must save and
// reopen with no second warning.
TEST_P(UnreadableStoreTest, IsKeptAsideAndTheStoreStartsEmpty) {
    const std::string bytes = GetParam().contents(folder);
    ASSERT_FALSE(bytes.empty());
    writeFile(store(), bytes);
    writeFile(folder / "settings.db.unreadable-1", "kept from an earlier run");

    auto settings = open();

    const fs::path aside = folder / "settings.db.unreadable-2";
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(store().string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(aside.string()), std::string::npos) << warnings[0];
    EXPECT_EQ(readFile(aside), bytes);
    EXPECT_EQ(readFile(folder / "settings.db.unreadable-1"), "kept from an earlier run");
    EXPECT_TRUE(settings->ints().empty());
    EXPECT_TRUE(settings->floats().empty());

    settings->setInt("scene", 1);
    settings->save();
    settings.reset();
    EXPECT_EQ(open()->getInt("scene"), 1);
    EXPECT_EQ(warnings.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableStoreTest,
    ::testing::Values(UnreadableCase{"GarbageBytes",
                                     [](const fs::path&) {
                                         // The fixed seed gives the same 3000 bytes on every run,
                                         // so a failure here can be repeated.
                                         std::string bytes(3000, '\0');
                                         std::mt19937 random(7);
                                         for (char& byte : bytes)
                                             byte = static_cast<char>(random());
                                         return bytes;
                                     }},
                      UnreadableCase{"TextFile",
                                     [](const fs::path&) { return std::string("score=12\n"); }},
                      UnreadableCase{"ValueColumnRenamed",
                                     [](const fs::path& folder) {
                                         // SQLite reads this file without complaint; the fault is
                                         // only that a table has lost the column name the store
                                         // expects. Both texts are 13 characters long.
                                         return patchedStore(folder, "value INTEGER",
                                                             "worth INTEGER");
                                     }},
                      UnreadableCase{"FloatsHoldBlobs",
                                     [](const fs::path& folder) {
                                         // patchedStore saves just an integer and puts no blob in
                                         // the floats table, so the declared column type alone has
                                         // to give the file away.
                                         return patchedStore(folder, "value REAL", "value BLOB");
                                     }},
                      UnreadableCase{"KeyIndexMissesRowsOfItsTable",
                                     [](const fs::path&) {
                                         // Taken from a ready-made file, because swapping schema
                                         // text of equal length cannot put an index out of step
                                         // with its table.
                                         return readFile(REGOLITH_TEST_DIR
                                                         "/platform/fixtures/"
                                                         "settings_index_out_of_step.db");
                                     }},
                      UnreadableCase{"SchemaListsNoTableButTheirPagesRemain",
                                     [](const fs::path& folder) {
                                         // Replacing "ints" by itself returns the bytes of a sound
                                         // store. The database header fills the first 100 bytes of
                                         // page 1 and the B-tree header follows, with its two-byte
                                         // cell count at offset 3, hence bytes 103 and 104.
                                         std::string bytes = patchedStore(folder, "ints", "ints");
                                         // Page 1's cell count (the schema's entries) to 0.
                                         bytes[103] = bytes[104] = '\0';
                                         return bytes;
                                     }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A new store is made whole before it takes the store's name (and SQLite writes a store's first
// page as soon as it makes one), so an empty settings.db is never one of ours: it is kept aside
// and told like any damaged file.
TEST_F(StoredSettingsTest, AnEmptyFileIsADamagedStore) {
    writeFile(store(), "");
    auto settings = open();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("the file is empty"), std::string::npos) << warnings[0];
    // No earlier file was kept aside in this folder, so the numbering starts at 1.
    EXPECT_EQ(settings->keptAside(), folder / "settings.db.unreadable-1");
    ASSERT_EQ(settings->notices().size(), 1u);
    EXPECT_EQ(settings->notices()[0].trouble, StoredSettings::Trouble::KeptAside);
    EXPECT_TRUE(settings->writable());
}

// What the writer printed before it was killed: the counter of the newest save it was told had
// reached the file, 0 when none.
int lastAcknowledged(int pipe) {
    std::string printed;
    char chunk[4096];
    // Reads until end of file, which comes once no process holds the write end: the child must be
    // dead and the parent must have closed its own copy, or this loop would block.
    for (ssize_t got; (got = read(pipe, chunk, sizeof chunk)) > 0;)
        printed.append(chunk, static_cast<std::size_t>(got));
    // The kill can cut the last line short, so only lines ended by a newline count. From
    // "12\n13\n1" the last newline is at 5 and the one before at 2; the text from 3 on starts with
    // 13, and stoi stops at the newline.
    const auto end = printed.rfind('\n');
    if (end == std::string::npos) return 0;
    const auto begin = printed.rfind('\n', end - 1);
    return std::stoi(printed.substr(begin == std::string::npos ? 0 : begin + 1));
}

// Starts the writer, kills it with SIGKILL after a random few milliseconds, many times
// (REGOLITH_STORE_KILLS, 40 by default); after every kill all keys hold one value, which never
// goes backwards and is at least that of the last save the writer acknowledged.
TEST_F(StoredSettingsTest, KillDuringSaveLeavesOldOrNewStateNeverAMix) {
    constexpr int kKeyCount = 50;
    const char* kills = std::getenv("REGOLITH_STORE_KILLS");
    // Text that is not a number gives 0 kills, and the test then fails at the end because no save
    // was seen.
    const int kKills = kills != nullptr ? std::atoi(kills) : 40;
    // The seed fixes the generator's sequence, but where in a save a kill lands still depends on
    // the machine's timing.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMs(1, 30);
    // Carried over from kill to kill: the folder is not cleared in between, so each writer starts
    // on the store the last one left behind.
    int lastValue = 0;
    int killsWithLogLeft = 0;
    int acknowledgedSaves = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        const std::string program = REGOLITH_STORE_WRITER;
        const std::string folderText = folder.string();
        char* const argv[] = {const_cast<char*>(program.c_str()),
                              const_cast<char*>(folderText.c_str()), nullptr};
        int printed[2];
        ASSERT_EQ(pipe(printed), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the pipe's write end, and its copy of the read end
        // is closed.
        posix_spawn_file_actions_adddup2(&actions, printed[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, printed[0]);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // Without this the parent itself would keep the pipe open and lastAcknowledged would wait
        // forever.
        close(printed[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child's end before anything is read means that it can no longer print,
        // write or hold a lock on the store. What it had printed stays in the pipe.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const int acknowledged = lastAcknowledged(printed[0]);
        close(printed[0]);
        // A writer that stopped by itself was not interrupted, and the round would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited by itself, status " << status;

        // Looked at before open(), which may fold the log into the store and remove it.
        if (fs::exists(folder / "settings.db-wal")) ++killsWithLogLeft;
        auto settings = open();
        ASSERT_TRUE(warnings.empty()) << warnings[0];
        const int value = settings->getInt("key0");
        for (int key = 0; key < kKeyCount; ++key) {
            ASSERT_EQ(settings->getInt("key" + std::to_string(key)), value)
                << "key" << key << " after kill " << kill;
        }
        // The float is in another table than the integers, so this shows that one save covers
        // both.
        ASSERT_EQ(settings->getFloat("progress"), static_cast<float>(value));
        ASSERT_GE(value, lastValue) << "after kill " << kill;
        // At least, not equal: a save can be committed and the kill come before its line is
        // printed, so the file may hold 13 when 12 was the last number read.
        ASSERT_GE(value, acknowledged) << "an acknowledged save was lost at kill " << kill;
        if (acknowledged > lastValue) ++acknowledgedSaves;
        lastValue = value;
    }
    // If no save had ever finished, all keys would read 0 and every comparison above would hold
    // for nothing.
    EXPECT_GT(lastValue, 0) << "the writer never finished a save";
    // These go into the test report only and show how often the kills hit an interesting moment;
    // they do not decide the result.
    RecordProperty("saves", lastValue);
    RecordProperty("killsWithTheLogLeft", killsWithLogLeft);
    RecordProperty("killsAfterAnAcknowledgedSave", acknowledgedSaves);
}

}  // namespace
