// Animator: named bool flags that play the AnimationClip components on its object. A clip plays
// while its flag is true: setting the flag from false to true starts it from the beginning (once
// clips then hold their last key, looping ones repeat); setting it false stops it where it is.
// Listens to SetBool() from game code; raises nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

namespace regolith {

class AnimationClip;
class Registry;

class Animator : public Component {
  public:
    void SetBool(std::string name, bool value);
    bool GetBool(const std::string& name) const;

    void onCreate() override;
    void onUpdate() override;

  private:
    friend void registerSceneServices(Registry&);

    void startClips(const std::string& name);
    void haltClips(const std::string& name);
    void applyOutsideChanges();

    // The flags that are true, in the order they were set: shown in dumps as "flags"; a scene
    // may list flags that are true from the start.
    std::vector<std::string> flags_;
    // The flags as the clips last saw them: a change made to `flags` from outside (a scenario's
    // set step) is applied at the next frame as if by SetBool.
    std::vector<std::string> applied_;
    std::vector<AnimationClip*> clips_;  // found on creation, on this object
};

}  // namespace regolith
