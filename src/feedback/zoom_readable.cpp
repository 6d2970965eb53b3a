/*
 * Enlarges an object's parts and particle effects as the main camera moves away. The sizes found
 * at creation are kept, and each change multiplies those, not the current ones, so repeated
 * zooming does not add up and a scale of 1 restores them.
 */
#include "feedback/zoom_readable.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/player_options.h"
#include "platform/scene.h"
#include "platform/stored_settings.h"

namespace regolith {

namespace {

// Below this change of scale the parts are left as they are: a camera at rest costs nothing.
constexpr float kSmallestStep = 0.01f;

// Takes the part's own effect and those of all its descendants. An effect found through two listed
// parts does no harm: both entries hold the same original sizes.
void collectEffects(const SceneObject& part, std::vector<ParticleEffect*>& found) {
    if (ParticleEffect* effect = part.getComponent<ParticleEffect>()) found.push_back(effect);
    for (const SceneObject* child : part.children()) collectEffects(*child, found);
}

}  // namespace

void ZoomReadable::onCreate() {
    std::vector<ParticleEffect*> found;
    for (const Ref<SceneObject>& part : _parts) {
        const SceneObject* alive = part.get();
        // A missing part still gets an entry, which keeps partScales_ in step with _parts by
        // index.
        partScales_.push_back(alive ? alive->localScale() : Vec3{1, 1, 1});
        if (alive) collectEffects(*alive, found);
    }
    for (ParticleEffect* effect : found)
        effects_.push_back({effect, effect->size, effect->sizeEnd, effect->speed});
}

void ZoomReadable::onLateUpdate() {
    const Camera* camera = Camera::main(object().scene());
    if (!camera || nearDistance <= 0) return;
    // With the defaults of 45 and 3, a distance of 90 gives 2, 30 gives 1 and 180 is cut from 4 to
    // 3.
    const float away = distance(camera->object().position(), object().position());
    // With reduced motion the trucks keep their own size at every zoom.
    const float scale =
        reduceMotion() ? 1.0f : std::clamp(away / nearDistance, 1.0f, std::max(largest, 1.0f));
    // Compared with the scale last applied, not last frame's, so a slow zoom still gets through
    // once its small changes add up to the step.
    if (std::abs(scale - shownScale_) < kSmallestStep) return;
    show(scale);
}

bool ZoomReadable::reduceMotion() {
    const StoredSettings& settings = engine().settings();
    // The store's address is compared too, as another store could have the same change count. The
    // null start makes the first call read the option.
    if (&settings != settingsRead_ || settings.changes() != settingsSeen_) {
        settingsRead_ = &settings;
        settingsSeen_ = settings.changes();
        reduceMotion_ = PlayerOptions::reduceMotion(settings);
    }
    return reduceMotion_;
}

void ZoomReadable::show(float scale) {
    shownScale_ = scale;
    for (std::size_t i = 0; i < _parts.size(); ++i)
        if (SceneObject* alive = _parts[i].get()) alive->setLocalScale(partScales_[i] * scale);
    // Speed grows with size, so particles travel proportionally farther in the same time.
    for (const EffectSize& sized : effects_) {
        ParticleEffect* effect = sized.effect.get();
        if (!effect) continue;
        effect->size = sized.size * scale;
        effect->sizeEnd = sized.sizeEnd * scale;
        effect->speed = sized.speed * scale;
    }
}

}  // namespace regolith
