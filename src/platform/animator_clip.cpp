/*
 * Plays keyed positions, rotations and scales on one object. begin() converts the rotations,
 * resets the clock and applies time 0; advance() adds the frame's time, takes off the delay, wraps
 * or ends the play, and applyAt() blends the two keys around the result. Playback relies on key
 * times that increase, which problem() checks separately. Halting leaves the object in its current
 * pose.
 */
#include "platform/animator_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/scene_object.h"

namespace regolith {
namespace {

// The key segment holding clipTime and how far along it is: (index of its first key, 0..1).
std::pair<std::size_t, float> segmentAt(const std::vector<float>& times, float clipTime) {
    // A single key, or a time up to the first key, gives the first key unblended.
    if (times.size() < 2 || clipTime <= times.front()) return {0, 0.0f};
    if (clipTime >= times.back()) return {times.size() - 2, 1.0f};
    // With times 0, 1, 3 and clipTime 2, the first later key is index 2, so the segment starts at
    // key 1 and the result is {1, 0.5}. The early returns above ensure a key on both sides.
    auto after = std::upper_bound(times.begin(), times.end(), clipTime);
    std::size_t first = static_cast<std::size_t>(after - times.begin()) - 1;
    float span = times[first + 1] - times[first];
    return {first, (clipTime - times[first]) / span};
}

bool isAncestorOrSelf(const SceneObject& ancestor, const SceneObject* object) {
    for (; object; object = object->parent())
        if (object == &ancestor) return true;
    return false;
}

}  // namespace

std::optional<AnimationClip::Problem> AnimationClip::problem() const {
    if (flag.empty())
        return Problem{"AnimationClip.flag", "name the bool flag that starts the clip"};
    if (times.empty()) return Problem{"AnimationClip.times", "a clip needs at least one key time"};
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (!std::isfinite(times[i]) || times[i] < 0)
            return Problem{"AnimationClip.times", "key times must be finite and at least 0"};
        // Equal times are refused as well: they would make a segment of zero length, and
        // segmentAt() divides by that length.
        if (i > 0 && times[i] <= times[i - 1])
            return Problem{"AnimationClip.times",
                           "key times must increase: key " + std::to_string(i) +
                               " is not later than key " + std::to_string(i - 1)};
    }
    const std::pair<const char*, const std::vector<Vec3>*> channels[] = {
        {"AnimationClip.positions", &positions},
        {"AnimationClip.rotations", &rotations},
        {"AnimationClip.scales", &scales}};
    bool animatesSomething = false;
    for (const auto& [field, keys] : channels) {
        if (keys->empty()) continue;
        animatesSomething = true;
        if (keys->size() != times.size())
            return Problem{field, "has " + std::to_string(keys->size()) + " keys but times has " +
                                      std::to_string(times.size()) +
                                      ": give one value per key time, or none"};
    }
    if (!animatesSomething)
        return Problem{"AnimationClip.times",
                       "the clip moves nothing: give positions, rotations or scales"};
    // A longer duration is allowed: the last key is then held until the play ends or loops.
    if (duration != 0 && duration < times.back())
        return Problem{"AnimationClip.duration",
                       "is shorter than the last key time; make it at least " +
                           std::to_string(times.back()) + " or 0 (the last key time)"};
    // An unset target passes, since targetObject() falls back to the clip's own object.
    if (target && !isAncestorOrSelf(object(), target.get()))
        return Problem{"AnimationClip.target",
                       "must be the animator's object or one of its descendants"};
    return std::nullopt;
}

float AnimationClip::length() const {
    if (duration > 0) return duration;
    return times.empty() ? 0.0f : times.back();
}

void AnimationClip::prepare() {
    // Rebuilt at each start, so edits to rotations show from the next begin(), while edits to
    // positions and scales show at once.
    rotationKeys_.clear();
    for (Vec3 degrees : rotations) rotationKeys_.push_back(fromEuler(degrees));
}

void AnimationClip::begin() {
    prepare();
    playing_ = true;
    elapsed_ = 0;
    // The first key is applied even when a delay follows, so the object waits in its starting
    // pose.
    applyAt(0);
}

void AnimationClip::advance(float deltaTime) {
    if (!playing_) return;
    elapsed_ += deltaTime;
    // Held at 0 while the delay runs. The delay is taken off before the wrap below, so it is
    // waited out once and not in every loop.
    float clipTime = std::max(elapsed_ - delay, 0.0f);
    float clipLength = length();
    if (loop && clipLength > 0) {
        // With length 2, delay 0.5 and 5 seconds elapsed, clipTime goes from 4.5 to 0.5.
        clipTime = std::fmod(clipTime, clipLength);
    } else if (clipTime >= clipLength) {
        // Cut back to the end, so that a long frame still lands on the final pose through
        // applyAt() below.
        clipTime = clipLength;
        playing_ = false;  // the last key stays applied, and the object is free again
    }
    applyAt(clipTime);
}

void AnimationClip::applyAt(float clipTime) {
    if (times.empty()) return;
    // Plain names, not a structured binding: Clang 14 cannot capture those in the lambda below.
    const auto segment = segmentAt(times, clipTime);
    const std::size_t first = segment.first;
    const float along = segment.second;
    // With one key both indices are 0, and the blend yields that key.
    std::size_t second = std::min(first + 1, times.size() - 1);
    SceneObject& moved = targetObject();
    auto mixed = [&](const std::vector<Vec3>& keys) {
        return keys[first] + (keys[second] - keys[first]) * along;
    };
    // A channel that is empty or of the wrong length is skipped, which leaves that part of the
    // transform alone and keeps the key indices in range.
    if (positions.size() == times.size()) moved.setLocalPosition(mixed(positions));
    if (scales.size() == times.size()) moved.setLocalScale(mixed(scales));
    if (rotationKeys_.size() == times.size())
        moved.setLocalRotation(slerpClamped(rotationKeys_[first], rotationKeys_[second], along));
}

}  // namespace regolith
