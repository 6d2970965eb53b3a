// The fields' limits are the components' own; checks that need more than one field or more than
// one component run once the scene is built.
#include "platform/scene_services_registration.h"

#include "platform/animator.h"
#include "platform/animator_clip.h"
#include "platform/camera.h"
#include "platform/environment.h"
#include "platform/light.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_effect.h"
#include "platform/registry.h"

namespace regolith {
namespace {

// Tells the registry which component types a scene can hold, under which names their fields and
// operations are reached and which range each field accepts, then adds one check over the loaded
// scene. registerSceneServices is the entry point and hands checkSceneData to the registry as a
// callback, so the check runs later than the registration. The check visits components through
// forEachComponent and reports through the LoadContext, which is told the object and field before
// each failure. The two halves share field names only as text: renaming a field in the
// registration means changing the string in the check too.
template <class T>
void forEachComponent(LoadContext& context, const auto& visit) {
    context.forEachObjectWith<T>([&](SceneObject& object) {
        // Walks the whole component list because getComponent would stop at the first match: an
        // object with two clips has both visited.
        for (const auto& component : object.components())
            if (auto* found = dynamic_cast<T*>(component)) visit(*found);
    });
}

void checkSceneData(Scene&, LoadContext& context) {
    forEachComponent<Camera>(context, [&](Camera& camera) {
        context.at(camera.object(), "Camera.farClip");
        // Each field's own limits allow nearClip 10 with farClip 1, so the pair is compared here.
        // Equal values fail too.
        if (camera.farClip <= camera.nearClip)
            context.fail("must be greater than nearClip (" + describeJson(camera.nearClip) + ")");
    });
    // Outlives the visits below, so that a second environment can name the object holding the
    // earlier one.
    const SceneEnvironment* first = nullptr;
    forEachComponent<SceneEnvironment>(context, [&](SceneEnvironment& environment) {
        context.at(environment.object(), "SceneEnvironment");
        if (first)
            context.fail("a scene has one SceneEnvironment, and '" +
                         Scene::pathOf(first->object()) + "' already has it");
        first = &environment;
        // Narrows the reported place from the component to one field. With fogStart and fogEnd
        // both 0, each passes its own limit of at least 0, yet the pair fails here.
        context.setField("SceneEnvironment.fogEnd");
        if (environment.fogEnd <= environment.fogStart)
            context.fail("must be greater than fogStart (" + describeJson(environment.fogStart) +
                         ")");
    });
    forEachComponent<ParticleEffect>(context, [&](ParticleEffect& effect) {
        context.at(effect.object(), "ParticleEffect.playing");
        // "playing" is registered as a field like the others, so a scene file can name it; an
        // effect found playing at this point is refused.
        if (effect.isPlaying())
            context.fail(
                "shows whether the effect plays and cannot be set; set playOnAwake to "
                "start it on activation");
    });
    forEachComponent<AnimationClip>(context, [&](AnimationClip& clip) {
        context.at(clip.object(), "AnimationClip");
        // getComponent looks at this object alone, so an Animator on a parent or child does not
        // count.
        if (!clip.object().getComponent<Animator>())
            context.fail("needs an Animator on the same object to set its flag");
        // The clip judges its own data and returns the field at fault with the message; setField
        // then replaces the general "AnimationClip" place.
        if (auto problem = clip.problem()) {
            context.setField(problem->field);
            context.fail(problem->what);
        }
    });
}

}  // namespace

void registerSceneServices(Registry& registry) {
    // A perspective projection needs a near distance above zero and an angle below 180 degrees,
    // which these limits ensure.
    registry.component<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView, FieldLimits::between(1, 179))
        .field("nearClip", &Camera::nearClip, FieldLimits::between(0.001, 1e6))
        .field("farClip", &Camera::farClip, FieldLimits::between(0.001, 1e7))
        .field("depth", &Camera::depth)
        .field("clearSky", &Camera::clearSky);
    registry.component<MeshRenderer>("MeshRenderer")
        .field("mesh", &MeshRenderer::mesh)
        .field("color", &MeshRenderer::color)
        .field("emissive", &MeshRenderer::emissive, FieldLimits::between(0, 1));
    registry.component<DirectionalLight>("DirectionalLight")
        .field("color", &DirectionalLight::color)
        .field("intensity", &DirectionalLight::intensity, FieldLimits::atLeast(0));
    registry.component<SceneEnvironment>("SceneEnvironment")
        .field("skyColor", &SceneEnvironment::skyColor)
        .field("horizonColor", &SceneEnvironment::horizonColor)
        .field("fogColor", &SceneEnvironment::fogColor)
        .field("fogStart", &SceneEnvironment::fogStart, FieldLimits::atLeast(0))
        .field("fogEnd", &SceneEnvironment::fogEnd, FieldLimits::atLeast(0))
        .field("ambientColor", &SceneEnvironment::ambientColor);
    // The rate's upper limit is the component's own constant, so changing it there changes what
    // loads. Speed and gravity carry no limits.
    registry.component<ParticleEffect>("ParticleEffect")
        .field("playOnAwake", &ParticleEffect::playOnAwake)
        .field("looping", &ParticleEffect::looping)
        .field("duration", &ParticleEffect::duration, FieldLimits::atLeast(0))
        .field("rate", &ParticleEffect::rate, FieldLimits::between(0, ParticleEffect::kMaxRate))
        .field("lifetime", &ParticleEffect::lifetime, FieldLimits::atLeast(0))
        .field("speed", &ParticleEffect::speed)
        .field("spread", &ParticleEffect::spread, FieldLimits::between(0, 180))
        .field("size", &ParticleEffect::size, FieldLimits::atLeast(0))
        .field("sizeEnd", &ParticleEffect::sizeEnd, FieldLimits::atLeast(0))
        .field("color", &ParticleEffect::color)
        .field("colorEnd", &ParticleEffect::colorEnd)
        .field("gravity", &ParticleEffect::gravity)
        .field("maxParticles", &ParticleEffect::maxParticles, FieldLimits::between(0, 100000))
        .field("worldSpace", &ParticleEffect::worldSpace)
        .field("additive", &ParticleEffect::additive)
        .field("playing", &ParticleEffect::playing_)
        .operation("Play", &ParticleEffect::Play)
        .operation("Stop", &ParticleEffect::Stop);
    registry.component<Animator>("Animator").field("flags", &Animator::flags_);
    registry.component<AnimationClip>("AnimationClip")
        .field("flag", &AnimationClip::flag)
        .field("target", &AnimationClip::target)
        .field("loop", &AnimationClip::loop)
        .field("duration", &AnimationClip::duration, FieldLimits::atLeast(0))
        .field("delay", &AnimationClip::delay, FieldLimits::atLeast(0))
        .field("times", &AnimationClip::times, FieldLimits::atLeast(0))
        .field("positions", &AnimationClip::positions)
        .field("rotations", &AnimationClip::rotations)
        .field("scales", &AnimationClip::scales);
    // FieldLimits are given per field, so rules that compare fields or objects go in this
    // callback.
    registry.sceneCheck(checkSceneData);
}

}  // namespace regolith
