// NumberPopUp, a floating "+" income number: cloned from the game manager's template by Create,
// it rises 5 units a second, stays at full colour for 1.5 s, fades out in about a second and is
// destroyed; in the late step it turns by the main camera. Listens to nothing, raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui_world_label.h"

namespace regolith {

class Registry;

class NumberPopUp : public Component {
  public:
    static constexpr float kRiseSpeed = 5;
    static constexpr float kFullColourSeconds = 1.5f;

    // Called on an existing pop-up (the template's): clones the game manager's template at
    // `position` with this one's rotation and sets the clone up. Null without a game manager or
    // template, so that a scene without one shows no numbers rather than failing each brick.
    NumberPopUp* Create(Vec3 position, float numberAmount);
    void SetUp(float score);

    void onUpdate() override;
    void onLateUpdate() override;

  private:
    friend void registerEconomy(Registry&);

    // Components x 0, y 180, z 0, w 0: a half turn about the vertical axis once normalised. Kept
    // normalised here, since an unnormalised rotation would also scale the clone 180 times.
    Quat rotation = glm::normalize(Quat(0, 0, 180, 0));
    Vec3 lookingDirection{0, 0, 0};
    Ref<UiWorldLabel> textMesh;
    float dissapearTimer = kFullColourSeconds;
    Color textColor{1, 1, 1, 1};
};

}  // namespace regolith
