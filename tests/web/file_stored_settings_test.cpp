// The browser build's store file, natively: exact round trips, a damaged or foreign file kept
// aside with a notice and a fresh start, a save cut short leaving the previous store whole, and
// the page's hook told of every write.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/stored_settings.h"
#include "support/test_files.h"
#include "web/settings_file.h"

using namespace regolith;

namespace fs = std::filesystem;

namespace {

using test_files::readFile;
using test_files::writeFile;

// Each test starts with a folder of its own. Notices from all stores opened through open() collect
// in one list, so a check on its size covers the whole test, not just the last store.
class FileStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { folder = test_files::freshTestFolder(); }
    void TearDown() override {
        // The hook is set through a free function and can capture a test's locals by reference, as
        // the write counter below does, so it must not stay registered after the test ends.
        web::onSettingsWritten(nullptr);
        fs::remove_all(folder);
    }

    // Each call builds a new store over the same folder, so reopening shows what reached the file.
    // The notice callback captures the fixture, so a store must not outlive it.
    std::unique_ptr<StoredSettings> open() {
        return StoredSettings::open(folder,
                                    [this](const std::string& m) { warnings.push_back(m); });
    }
    fs::path store() const { return folder / "settings.json"; }

    fs::path folder;
    std::vector<std::string> warnings;
};

TEST_F(FileStoreTest, EveryValueComesBackTheSame) {
    const float floats[] = {0.1f, -0.0f, 1e-45f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest()};
    {
        auto settings = open();
        settings->setInt("low", std::numeric_limits<int>::min());
        settings->setInt("high", std::numeric_limits<int>::max());
        for (std::size_t i = 0; i < std::size(floats); ++i)
            settings->setFloat("f" + std::to_string(i), floats[i]);
        // Never written, as on the desktop.
        settings->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        settings->setFloat("infinity", std::numeric_limits<float>::infinity());
        settings->setFloat("key with \"quotes\"\nand a line", 2.5f);
        settings->save();
    }
    auto settings = open();
    EXPECT_EQ(settings->getInt("low"), std::numeric_limits<int>::min());
    EXPECT_EQ(settings->getInt("high"), std::numeric_limits<int>::max());
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        const float back = settings->getFloat("f" + std::to_string(i));
        // The sign is compared separately because -0.0f == 0.0f, so the equality check below would
        // accept a lost minus sign.
        EXPECT_EQ(std::signbit(back), std::signbit(floats[i]));
        EXPECT_EQ(back, floats[i]);
    }
    EXPECT_FALSE(settings->hasFloat("nan"));
    EXPECT_FALSE(settings->hasFloat("infinity"));
    EXPECT_EQ(settings->getFloat("key with \"quotes\"\nand a line"), 2.5f);
    // Two values were refused, nan and infinity, yet a single notice is expected for both.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("not a finite number"), std::string::npos) << warnings[0];
}

TEST_F(FileStoreTest, OnlySavedStateReachesTheFileAndThePageHearsOfEachWrite) {
    int writes = 0;
    web::onSettingsWritten([&] { ++writes; });
    {
        auto settings = open();
        settings->setFloat("score", 12);
        settings->save();
        settings->save();  // nothing changed: no write
        settings->setFloat("score", 40);
    }
    // Two saves and one later change give one write: the second save had nothing new, and
    // destroying the store does not save the 40.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(open()->getFloat("score"), 12);
}

// Each is refused and kept aside, and the game starts from an empty store.
struct Unreadable {
    const char* name;
    // Empty stands for the first half of a valid store, which the test cuts itself; a file with
    // almost nothing in it therefore has to be given as a lone newline.
    std::string bytes;
};

class UnreadableFileStoreTest : public FileStoreTest,
                                public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableFileStoreTest, IsKeptAsideWithANoticeAndAFreshStart) {
    {
        auto settings = open();
        settings->setFloat("score", 1234);
        settings->save();
    }
    const std::string good = readFile(store());
    writeFile(store(),
              GetParam().bytes.empty() ? good.substr(0, good.size() / 2) : GetParam().bytes);
    const std::string bad = readFile(store());
    // With number 1 already taken, the damaged file has to move to number 2 and leave the earlier
    // copy untouched.
    writeFile(folder / "settings.json.unreadable-1", "kept from an earlier run");

    auto settings = open();
    EXPECT_EQ(settings->getFloat("score"), 0);
    // The count also covers the first open, which found no store file and must have given no
    // notice.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("settings.json.unreadable-2"), std::string::npos) << warnings[0];
    EXPECT_EQ(readFile(folder / "settings.json.unreadable-2"), bad);
    EXPECT_EQ(readFile(folder / "settings.json.unreadable-1"), "kept from an earlier run");
    settings->setFloat("score", 5);
    settings->save();
    EXPECT_EQ(open()->getFloat("score"), 5);
}

// Appends a matching CRC-32 line, so that a body with the wrong contents is refused for those
// contents and not for its checksum. The line takes 15 characters plus the terminator, which fits
// the 24-byte buffer.
std::string withChecksumOf(const std::string& body) {
    // The store's own checksum over a body that is not a store.
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char byte : body) {
        crc ^= byte;
        // Bitwise form of the reflected CRC-32: the low bit leaves first, and the polynomial is
        // mixed in only when that bit was 1.
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? 0xedb88320u ^ (crc >> 1) : crc >> 1;
    }
    char line[24];
    std::snprintf(line, sizeof line, "crc32 %08x\n", static_cast<unsigned>(crc ^ 0xffffffffu));
    return body + line;
}

// In ABitChanged the digit is replaced after the checksum is computed. Index 20 is the second
// digit of the score, so 1150681088 becomes 1950681088, still a well-formed number that only the
// checksum can expose; the characters 1 and 9 differ in a single bit. In AnIntTooLarge, 4294967296
// is 2 to the power 32, which would turn into 0 if it were cut to 32 bits instead of refused.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFileStoreTest,
    ::testing::Values(
        Unreadable{"CutShort", ""}, Unreadable{"Empty", std::string(1, '\n')},
        Unreadable{"ABitChanged",
                   withChecksumOf("{\"floats\":{\"score\":1150681088},\"format\":\"regolith "
                                  "settings 1\",\"ints\":{}}\n")
                       .replace(20, 1, "9")},
        Unreadable{"AnotherFormat", withChecksumOf("{\"format\":\"something else\"}\n")},
        Unreadable{"AnIntTooLarge",
                   withChecksumOf("{\"floats\":{},\"format\":\"regolith settings 1\","
                                  "\"ints\":{\"scene\":4294967296}}\n")},
        Unreadable{"AFloatThatIsNoBitPattern",
                   withChecksumOf("{\"floats\":{\"score\":-1.5},\"format\":\"regolith "
                                  "settings 1\",\"ints\":{}}\n")}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(FileStoreTest, ASaveCutShortLeavesThePreviousStore) {
    {
        auto settings = open();
        settings->setInt("generalIndex", 3);
        settings->save();
    }
    // What a stop between writing the new file and renaming it leaves.
    writeFile(folder / "settings.json.tmp", "{\"floats\":{},\"form");
    // Opening must ignore the half-written temporary file, read the last complete store, and
    // delete the leftover without a notice.
    auto settings = open();
    EXPECT_EQ(settings->getInt("generalIndex"), 3);
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(fs::exists(folder / "settings.json.tmp"));
}

TEST_F(FileStoreTest, AFolderThatCannotHoldTheStorePlaysFromMemory) {
    const fs::path missing = folder / "not-there";
    auto settings =
        StoredSettings::open(missing, [this](const std::string& m) { warnings.push_back(m); });
    settings->setFloat("score", 7);
    settings->save();
    EXPECT_EQ(settings->getFloat("score"), 7);
    // Opening, setting and saving together give one notice, and the value stays readable from the
    // same store object.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("will not be saved"), std::string::npos) << warnings[0];
}

}  // namespace
