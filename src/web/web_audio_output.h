// The page's speakers for the sound board: Web Audio, with every WAV file of the sounds folder
// decoded at start. Browsers keep a page silent until the player first touches it; the audio
// context is resumed on that touch, and cues played before it are simply not heard (loops
// started before it, the music, begin then).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/sound_output.h"

namespace regolith::web {

class WebAudioOutput final : public SoundOutput {
  public:
    // Empty, with the reason in whyNot, when the browser has no Web Audio or there are no sounds.
    static std::unique_ptr<WebAudioOutput> open(const std::filesystem::path& soundFolder,
                                                std::string& whyNot);
    ~WebAudioOutput() override;
    WebAudioOutput(const WebAudioOutput&) = delete;
    WebAudioOutput& operator=(const WebAudioOutput&) = delete;

    void play(std::string_view cue) override;
    void loop(std::string_view cue, bool playing) override;

  private:
    WebAudioOutput() = default;
};

}  // namespace regolith::web
