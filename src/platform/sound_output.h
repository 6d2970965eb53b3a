// Where the sound board's cues are heard: the window's speakers. Headless runs have none.
#pragma once

#include <string_view>

namespace regolith {

class SoundOutput {
  public:
    virtual ~SoundOutput() = default;
    // Plays the named sound once, over whatever already plays.
    virtual void play(std::string_view cue) = 0;
    // Starts the named sound looping, or stops it; starting one that loops already does nothing.
    virtual void loop(std::string_view cue, bool playing) = 0;
};

}  // namespace regolith
