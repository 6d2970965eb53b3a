// AnimationClip: one keyframed movement of the animator's object or of one of its descendants,
// started when the Animator on the same object sets the clip's bool flag. Keys are parallel lists
// (times, and positions / rotations / scales, each empty or as long as times), interpolated
// linearly, rotations spherically. Listens to its Animator; raises nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace regolith {

class Registry;

class AnimationClip : public Component {
  public:
    std::string flag;  // the Animator bool flag that starts the clip, e.g. "PlayCityAnimation"
    Ref<SceneObject> target;  // the object moved; empty: the clip's own object
    bool loop = false;        // false: plays to the end and holds its last key
    float duration = 0;  // seconds of one play, at least the last key time; 0: the last key time
    float delay = 0;     // seconds between the flag being set and the clip moving
    std::vector<float> times;     // key times in seconds, increasing
    std::vector<Vec3> positions;  // local positions at the keys
    std::vector<Vec3> rotations;  // local rotations at the keys, Euler degrees
    std::vector<Vec3> scales;     // local scales at the keys

    struct Problem {
        std::string field;  // "AnimationClip.times"
        std::string what;
    };
    // What is wrong with the clip's data, checked when a scene loads; empty when it can play.
    std::optional<Problem> problem() const;

    float length() const;
    SceneObject& targetObject() const { return target ? *target : object(); }

    // Driven by the Animator. Playing starts at the beginning and applies the first key at once.
    void begin();
    void halt() { playing_ = false; }
    void advance(float deltaTime);
    bool playing() const { return playing_; }

  private:
    friend void registerSceneServices(Registry&);

    void applyAt(float clipTime);
    void prepare();

    bool playing_ = false;
    float elapsed_ = 0;               // seconds since begin(), delay included
    std::vector<Quat> rotationKeys_;  // rotations converted once
};

}  // namespace regolith
