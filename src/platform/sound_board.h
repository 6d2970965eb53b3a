// SoundBoard: the game asks it for sounds by name ("brick_dug", "music"); it counts every cue,
// hands the ones the player's toggles allow to the output (the window's speakers; none headless),
// and keeps the loops (music, the trucks' engine hum) going across scenes. The counts show in
// state dumps, so that a headless run tells which sounds a player would have heard.
// Two stored toggles, on when missing: "soundEffects" (one-shot cues and the engine hum) and
// "soundMusic". Static state, like the game's events: it outlives scene changes and is reset
// between runs by the registry.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace regolith {

class SoundOutput;
class StoredSettings;

class SoundBoard {
  public:
    static constexpr const char* kEffectsKey = "soundEffects";
    static constexpr const char* kMusicKey = "soundMusic";
    static constexpr const char* kMusicCue = "music";

    SoundBoard() = delete;

    static bool effectsOn(const StoredSettings& settings);
    static bool musicOn(const StoredSettings& settings);
    // Stores the toggle and saves at once; loops that it silences stop, and start again when it
    // is turned back on.
    static void setEffectsOn(StoredSettings& settings, bool on);
    static void setMusicOn(StoredSettings& settings, bool on);

    // A one-shot effect: heard when effects are on, counted as muted otherwise.
    static void play(const StoredSettings& settings, std::string_view cue);
    // Wants a loop playing or not; the music loop follows the music toggle, any other loop the
    // effects toggle.
    static void loop(const StoredSettings& settings, std::string_view cue, bool wanted);

    // Null for none. The output must outlive its use: set null before it goes.
    static void setOutput(SoundOutput* output);

    // {"played": {cue: count}, "muted": {cue: count}, "looping": [cue...]} for dumps.
    static nlohmann::json record();
    static void reset();

  private:
    static void applyLoops(const StoredSettings& settings);

    static SoundOutput* output_;
    static std::map<std::string, int, std::less<>> played_;
    static std::map<std::string, int, std::less<>> muted_;
    static std::set<std::string, std::less<>> wantedLoops_;
    static std::set<std::string, std::less<>> playingLoops_;
};

}  // namespace regolith
