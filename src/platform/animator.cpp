#include "platform/animator.h"

#include <algorithm>

#include "platform/animator_clip.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

namespace regolith {

void Animator::SetBool(std::string name, bool value) {
    auto found = std::find(flags_.begin(), flags_.end(), name);
    if (value == (found != flags_.end())) return;
    if (!value) {
        flags_.erase(found);
        for (AnimationClip* clip : clips_)
            if (clip->flag == name) clip->halt();
        return;
    }
    flags_.push_back(std::move(name));
    startClips(flags_.back());
}

bool Animator::GetBool(const std::string& name) const {
    return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

void Animator::onCreate() {
    for (const auto& component : object().components())
        if (auto* clip = dynamic_cast<AnimationClip*>(component.get())) clips_.push_back(clip);
    for (const std::string& name : flags_) startClips(name);
}

void Animator::onUpdate() {
    float deltaTime = engine().time().deltaTime;
    for (AnimationClip* clip : clips_) clip->advance(deltaTime);
}

void Animator::startClips(const std::string& name) {
    for (AnimationClip* clip : clips_)
        if (clip->flag == name) clip->begin();
}

}  // namespace regolith
