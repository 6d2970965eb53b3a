// The committed sounds are exactly what the generator makes of its description: regenerated into
// a temporary folder, every file matches byte for byte and none is missing or left over. Every
// cue the game sounds has its file.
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
    EXPECT_LT(total, 1024u * 1024u) << "all sounds together under a megabyte";
}

}  // namespace
}  // namespace regolith
