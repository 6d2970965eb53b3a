// Effects at full volume, the engine hum and the music under them, as on the desktop. The page
// holds one audio context; decoding is the browser's, so any WAV it reads plays.
#include "web/web_audio_output.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
int regolith_audio_open();
void regolith_audio_close();
void regolith_audio_load(const char* name, const unsigned char* bytes, int size);
void regolith_audio_play(const char* name, double volume);
void regolith_audio_loop(const char* name, double volume, int playing);
}

namespace regolith::web {

namespace {

// play and loop both ask here, so a cue has one volume either way. Names must match exactly; any
// other cue gets 1.0.
double volumeOf(std::string_view cue) {
    if (cue == "music") return 0.4;
    if (cue == "engine_hum") return 0.25;
    return 1.0;
}

}  // namespace

std::unique_ptr<WebAudioOutput> WebAudioOutput::open(const std::filesystem::path& soundFolder,
                                                     std::string& whyNot) {
    if (!regolith_audio_open()) {
        whyNot = "this browser has no Web Audio";
        return nullptr;
    }
    // From here on a return of nullptr destroys output, and its destructor closes the audio
    // context. The constructor is private, so make_unique cannot be used.
    std::unique_ptr<WebAudioOutput> output(new WebAudioOutput);
    int sounds = 0;
    std::error_code error;
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception, and ends in the "no sounds" answer below.
    for (const auto& entry : std::filesystem::directory_iterator(soundFolder, error)) {
        if (entry.path().extension() != ".wav") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
        if (bytes.empty()) continue;
        // A cue is the file's name without its extension: music.wav is loaded as "music", the name
        // volumeOf compares.
        regolith_audio_load(entry.path().stem().string().c_str(), bytes.data(),
                            static_cast<int>(bytes.size()));
        ++sounds;
    }
    if (sounds == 0) {
        whyNot = "no sounds in " + soundFolder.string();
        return nullptr;
    }
    return output;
}

WebAudioOutput::~WebAudioOutput() {
    regolith_audio_close();
}

void WebAudioOutput::play(std::string_view cue) {
    // A string_view need not end in a zero byte, so the cue is copied to a string first.
    regolith_audio_play(std::string(cue).c_str(), volumeOf(cue));
}

void WebAudioOutput::loop(std::string_view cue, bool playing) {
    regolith_audio_loop(std::string(cue).c_str(), volumeOf(cue), playing ? 1 : 0);
}

}  // namespace regolith::web
