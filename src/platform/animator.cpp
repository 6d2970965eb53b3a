/*
 * Keeps the list of true flags and passes its changes to the clips whose flag matches. SetBool()
 * acts at once; edits made directly to the list are found in onUpdate() by comparing it with
 * applied_, before the clips advance by the frame's time.
 */
#include "platform/animator.h"

#include <algorithm>

#include "platform/animator_clip.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

namespace regolith {

void Animator::SetBool(std::string name, bool value) {
    auto found = std::find(flags_.begin(), flags_.end(), name);
    // Setting a flag to the value it has does nothing, so a running clip is not restarted.
    if (value == (found != flags_.end())) return;
    if (!value) {
        flags_.erase(found);
        haltClips(name);
    } else {
        flags_.push_back(std::move(name));
        // The name was moved into the list, so it is read back from there.
        startClips(flags_.back());
    }
    // Without this the next update would see a difference and start the same clips again.
    applied_ = flags_;
}

bool Animator::GetBool(const std::string& name) const {
    return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

void Animator::onCreate() {
    for (const auto& component : object().components())
        if (auto* clip = dynamic_cast<AnimationClip*>(component)) clips_.push_back(clip);
    for (const std::string& name : flags_) startClips(name);
    applied_ = flags_;
}

void Animator::applyOutsideChanges() {
    auto has = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    for (const std::string& name : applied_)
        if (!has(flags_, name)) haltClips(name);
    for (const std::string& name : flags_)
        if (!has(applied_, name)) startClips(name);
    applied_ = flags_;
}

void Animator::onUpdate() {
    // A mere change of order gets in here too, but starts and halts nothing.
    if (flags_ != applied_) applyOutsideChanges();
    float deltaTime = engine().time().deltaTime;
    for (AnimationClip* clip : clips_) clip->advance(deltaTime);
}

void Animator::haltClips(const std::string& name) {
    for (AnimationClip* clip : clips_)
        if (clip->flag == name) clip->halt();
}

void Animator::startClips(const std::string& name) {
    for (AnimationClip* clip : clips_)
        if (clip->flag == name) clip->begin();
}

}  // namespace regolith
