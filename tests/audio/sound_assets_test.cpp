// The committed sounds are exactly what the generator makes of its description: regenerated into
// a temporary folder, every file matches byte for byte and none is missing or left over. Every
// cue the game sounds has its file, and the music plays three minutes of changing sections before
// it comes round again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace regolith {
namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(REGOLITH_ASSET_DIR) / "sounds";

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> wavNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".wav") names.insert(entry.path().filename().string());
    return names;
}

TEST(SoundAssetsTest, TheGeneratorRemakesTheCommittedSoundsByteForByte) {
    const fs::path out =
        fs::temp_directory_path() / ("regolith-sounds-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const fs::path generator = fs::path(REGOLITH_ASSET_DIR) / ".." / "tools" / "generate_sounds.py";
    const std::string command =
        "python3 '" + generator.string() + "' --out '" + out.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(wavNames(out), wavNames(kSounds));
    for (const std::string& name : wavNames(kSounds))
        EXPECT_TRUE(bytesOf(out / name) == bytesOf(kSounds / name))
            << name << " differs: run tools/generate_sounds.py and commit the result";
    fs::remove_all(out);
}

TEST(SoundAssetsTest, EveryCueTheGameSoundsHasItsFileAndStaysSmall) {
    std::uintmax_t total = 0;
    for (const char* cue :
         {"brick_dug", "purchase", "vehicle_arrives", "brick_lands", "touch_boost",
          "building_complete", "contract_signed", "typewriter", "engine_hum", "music"}) {
        const fs::path file = kSounds / (std::string(cue) + ".wav");
        ASSERT_TRUE(fs::exists(file)) << file;
        total += fs::file_size(file);
    }
    EXPECT_LT(total, 2u * 1024u * 1024u) << "all sounds together under two megabytes";
}

std::uint32_t little(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}

TEST(SoundAssetsTest, TheMusicPlaysThreeMinutesOfChangingSectionsBeforeItComesRound) {
    const std::string music = bytesOf(kSounds / "music.wav");
    ASSERT_EQ(music.substr(0, 4), "RIFF");
    ASSERT_EQ(music.substr(12, 4), "fmt ");
    EXPECT_EQ(little(music, 20, 2), 7u) << "mu-law";
    EXPECT_EQ(little(music, 22, 2), 1u) << "mono";
    const std::uint32_t bytesPerSecond = little(music, 28, 4);
    const std::size_t data = music.find("data");
    ASSERT_NE(data, std::string::npos);
    const std::uint32_t length = little(music, data + 4, 4);
    ASSERT_GT(bytesPerSecond, 0u);
    EXPECT_GE(length / bytesPerSecond, 180u) << "at least three minutes";
    // Twelve seconds is a section of the arrangement (and the length of the old single loop):
    // no stretch of the music is played twice the same.
    const std::size_t section = 12u * bytesPerSecond;
    std::set<std::string> stretches;
    for (std::size_t at = 0; at + section <= length; at += section)
        EXPECT_TRUE(stretches.insert(music.substr(data + 8 + at, section)).second)
            << "the stretch from " << at / bytesPerSecond << " s plays again";
    EXPECT_GE(stretches.size(), 15u);
}

}  // namespace
}  // namespace regolith
