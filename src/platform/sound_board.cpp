/*
 * Tracks which loops the game wants apart from which the stored toggles let be heard. A change to
 * either goes through applyLoops, which works out the loops to hear now and sends the output just
 * the differences. One-shot cues bypass that and end in one of two counters. With a null output,
 * counts and loop state are still kept.
 */
#include "platform/sound_board.h"

#include "platform/sound_output.h"
#include "platform/stored_settings.h"

namespace regolith {

SoundOutput* SoundBoard::output_ = nullptr;
std::map<std::string, int, std::less<>> SoundBoard::played_;
std::map<std::string, int, std::less<>> SoundBoard::muted_;
std::set<std::string, std::less<>> SoundBoard::wantedLoops_;
std::set<std::string, std::less<>> SoundBoard::playingLoops_;

namespace {

bool toggleOn(const StoredSettings& settings, const char* key) {
    // A missing key or a nonzero value, such as 2, means on; a stored 0 means off.
    return !settings.hasInt(key) || settings.getInt(key) != 0;
}

void count(std::map<std::string, int, std::less<>>& counts, std::string_view cue) {
    auto found = counts.find(cue);
    // A string is built just for a cue's first count: it enters at 0 and leaves as 1.
    if (found == counts.end()) found = counts.emplace(std::string(cue), 0).first;
    ++found->second;
}

}  // namespace

bool SoundBoard::effectsOn(const StoredSettings& settings) {
    return toggleOn(settings, kEffectsKey);
}

bool SoundBoard::musicOn(const StoredSettings& settings) {
    return toggleOn(settings, kMusicKey);
}

void SoundBoard::setEffectsOn(StoredSettings& settings, bool on) {
    settings.setInt(kEffectsKey, on ? 1 : 0);
    settings.save();
    // applyLoops reads the toggle from the settings, so setInt must come first.
    applyLoops(settings);
}

void SoundBoard::setMusicOn(StoredSettings& settings, bool on) {
    settings.setInt(kMusicKey, on ? 1 : 0);
    settings.save();
    applyLoops(settings);
}

void SoundBoard::play(const StoredSettings& settings, std::string_view cue) {
    if (!effectsOn(settings)) {
        count(muted_, cue);
        return;
    }
    count(played_, cue);
    if (output_) output_->play(cue);
}

void SoundBoard::loop(const StoredSettings& settings, std::string_view cue, bool wanted) {
    if (wanted) {
        wantedLoops_.emplace(cue);
    } else if (auto found = wantedLoops_.find(cue); found != wantedLoops_.end()) {
        wantedLoops_.erase(found);
    }
    applyLoops(settings);
}

void SoundBoard::applyLoops(const StoredSettings& settings) {
    std::set<std::string, std::less<>> heard;
    for (const std::string& cue : wantedLoops_) {
        const bool allowed = cue == kMusicCue ? musicOn(settings) : effectsOn(settings);
        if (allowed) heard.insert(cue);
    }
    // With "music" and a hum playing and effects just turned off, heard is {music}: the hum is
    // stopped and the music gets no call.
    for (const std::string& cue : playingLoops_)
        if (!heard.contains(cue) && output_) output_->loop(cue, false);
    for (const std::string& cue : heard)
        if (!playingLoops_.contains(cue) && output_) output_->loop(cue, true);
    // Updated even without an output, so that setOutput can start these loops later.
    playingLoops_ = std::move(heard);
}

void SoundBoard::setOutput(SoundOutput* output) {
    // playingLoops_ stays unchanged across the switch, so the new output takes up what the old one
    // stops.
    if (output_)
        for (const std::string& cue : playingLoops_) output_->loop(cue, false);
    output_ = output;
    if (output_)
        for (const std::string& cue : playingLoops_) output_->loop(cue, true);
}

nlohmann::json SoundBoard::record() {
    // Explicit objects, so that empty counts dump as {} rather than null.
    nlohmann::json played = nlohmann::json::object(), muted = nlohmann::json::object();
    for (const auto& [cue, times] : played_) played[cue] = times;
    for (const auto& [cue, times] : muted_) muted[cue] = times;
    nlohmann::json looping = nlohmann::json::array();
    for (const std::string& cue : playingLoops_) looping.push_back(cue);
    return {{"played", std::move(played)}, {"muted", std::move(muted)}, {"looping", looping}};
}

void SoundBoard::reset() {
    // Must precede the clearing, which loses the names to stop; the output stays set.
    if (output_)
        for (const std::string& cue : playingLoops_) output_->loop(cue, false);
    played_.clear();
    muted_.clear();
    wantedLoops_.clear();
    playingLoops_.clear();
}

}  // namespace regolith
