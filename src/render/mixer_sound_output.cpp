// Effects play at full volume, the engine hum and the music under them, so that the game's
// actions stay in front. The device is opened mono at the sounds' own rate (the mixer converts
// the music's lower rate).
#include "render/mixer_sound_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <map>

namespace regolith::render {

namespace {

constexpr int kRate = 22050;
constexpr int kChannels = 24;

int volumeOf(std::string_view cue) {
    if (cue == "music") return MIX_MAX_VOLUME * 2 / 5;
    if (cue == "engine_hum") return MIX_MAX_VOLUME / 4;
    return MIX_MAX_VOLUME;
}

// ALSA writes its own complaints to stderr when it probes a machine without a sound card (a
// server, a container, CI): look for a device or a sound server first. A driver named in
// SDL_AUDIODRIVER is always tried.
bool soundDeviceLikely() {
    if (std::getenv("SDL_AUDIODRIVER")) return true;
    std::error_code error;
    if (std::filesystem::exists("/dev/snd", error)) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && std::filesystem::exists(std::filesystem::path(runtime) / "pulse", error);
}

}  // namespace

struct MixerSoundOutput::Mixer {
    std::map<std::string, Mix_Chunk*, std::less<>> sounds;
    std::map<std::string, int, std::less<>> loopChannels;

    ~Mixer() {
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : sounds) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Mix_Chunk* find(std::string_view cue) const {
        const auto found = sounds.find(cue);
        return found == sounds.end() ? nullptr : found->second;
    }
};

std::unique_ptr<MixerSoundOutput> MixerSoundOutput::open(const std::filesystem::path& soundFolder,
                                                         std::string& whyNot) {
    if (!soundDeviceLikely()) {
        whyNot = "no sound card or sound server";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024) != 0) {
        whyNot = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto mixer = std::make_unique<Mixer>();
    Mix_AllocateChannels(kChannels);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(soundFolder, error)) {
        if (entry.path().extension() != ".wav") continue;
        if (Mix_Chunk* chunk = Mix_LoadWAV(entry.path().string().c_str()))
            mixer->sounds.emplace(entry.path().stem().string(), chunk);
    }
    if (mixer->sounds.empty()) {
        whyNot = "no sounds in " + soundFolder.string();
        return nullptr;
    }
    return std::unique_ptr<MixerSoundOutput>(new MixerSoundOutput(std::move(mixer)));
}

MixerSoundOutput::MixerSoundOutput(std::unique_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}

MixerSoundOutput::~MixerSoundOutput() = default;

void MixerSoundOutput::play(std::string_view cue) {
    Mix_Chunk* chunk = mixer_->find(cue);
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix_Volume(channel, volumeOf(cue));
}

void MixerSoundOutput::loop(std::string_view cue, bool playing) {
    const auto held = mixer_->loopChannels.find(cue);
    if (!playing) {
        if (held == mixer_->loopChannels.end()) return;
        Mix_HaltChannel(held->second);
        mixer_->loopChannels.erase(held);
        return;
    }
    Mix_Chunk* chunk = mixer_->find(cue);
    if (held != mixer_->loopChannels.end() || !chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, -1);
    if (channel < 0) return;
    Mix_Volume(channel, volumeOf(cue));
    mixer_->loopChannels.emplace(std::string(cue), channel);
}

int MixerSoundOutput::soundCount() const {
    return static_cast<int>(mixer_->sounds.size());
}

}  // namespace regolith::render
