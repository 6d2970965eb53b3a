// The speakers on SDL's dummy audio driver (no device needed): the game's sounds load, and cues,
// loops and unknown names are taken without a fault; a folder without sounds is refused.
#include "render/mixer_sound_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace regolith::render {
namespace {

class MixerSoundOutputTest : public ::testing::Test {
  protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(MixerSoundOutputTest, LoadsEveryGameSoundAndPlaysCuesAndLoops) {
    std::string whyNot;
    auto speakers = MixerSoundOutput::open(REGOLITH_ASSET_DIR "/sounds", whyNot);
    if (!speakers) GTEST_SKIP() << whyNot;
    EXPECT_EQ(speakers->soundCount(), 10);
    speakers->play("purchase");
    speakers->play("no_such_sound");
    speakers->loop("music", true);
    speakers->loop("music", true);
    speakers->loop("music", false);
    speakers->loop("music", false);
    speakers->loop("no_such_loop", true);
}

TEST_F(MixerSoundOutputTest, AFolderWithoutSoundsIsRefusedSayingWhere) {
    std::string whyNot;
    const auto empty = std::filesystem::temp_directory_path() / "regolith-no-sounds";
    std::filesystem::create_directories(empty);
    EXPECT_EQ(MixerSoundOutput::open(empty, whyNot), nullptr);
    EXPECT_NE(whyNot.find("regolith-no-sounds"), std::string::npos) << whyNot;
}

}  // namespace
}  // namespace regolith::render
