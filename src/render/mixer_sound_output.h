// The window's speakers for the sound board: every WAV file of the sounds folder loaded at
// start through SDL2's mixer, a cue played on a free channel of its own, loops held on theirs.
// No SDL names here: app/ includes this header.
#pragma once

#include "platform/sound_output.h"

#include <filesystem>
#include <memory>
#include <string>

namespace regolith::render {

class MixerSoundOutput final : public SoundOutput {
  public:
    // Empty, with the reason in whyNot, when there is no audio device (or no sounds): the game
    // then plays silent.
    static std::unique_ptr<MixerSoundOutput> open(const std::filesystem::path& soundFolder,
                                                  std::string& whyNot);
    ~MixerSoundOutput() override;
    MixerSoundOutput(const MixerSoundOutput&) = delete;
    MixerSoundOutput& operator=(const MixerSoundOutput&) = delete;

    // A cue without a file is skipped.
    void play(std::string_view cue) override;
    void loop(std::string_view cue, bool playing) override;

    int soundCount() const;

  private:
    struct Mixer;  // the SDL side, kept out of this header
    explicit MixerSoundOutput(std::unique_ptr<Mixer> mixer);
    std::unique_ptr<Mixer> mixer_;
};

}  // namespace regolith::render
