// ZoomReadable: keeps a small vehicle readable however far the camera is. Its visual parts (the
// model, the bed, the effects; never the object whose contact volume drives the game) grow with
// the main camera's distance past `nearDistance`, up to `largest` times their size, and its
// particle effects with them, so that a phone shows the truck and its touch boost at every zoom.
// Looks only: positions, contacts and timings are the game's own. Listens to nothing, raises
// nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/particle_effect.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class Registry;
class StoredSettings;

class ZoomReadable : public Component {
  public:
    void onCreate() override;
    void onLateUpdate() override;

    float shownScale() const { return shownScale_; }

  private:
    friend void registerFeedback(Registry&);

    struct EffectSize {
        Ref<ParticleEffect> effect;
        float size, sizeEnd, speed;
    };

    void show(float scale);
    bool reduceMotion();

    std::vector<Ref<SceneObject>> _parts;
    float nearDistance = 45;  // world units: at this distance and nearer, the parts' own size
    float largest = 3;

    float shownScale_ = 1;
    std::vector<Vec3> partScales_;  // each part's own scale, at the nearest zoom
    std::vector<EffectSize> effects_;
    // The player's reduced-motion option, read again only when the settings have changed: a
    // lookup by key for every truck in every frame cost more than the rest of this step.
    const StoredSettings* settingsRead_ = nullptr;
    std::uint64_t settingsSeen_ = 0;
    bool reduceMotion_ = false;
};

}  // namespace regolith
