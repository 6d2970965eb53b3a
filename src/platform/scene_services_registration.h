// Registers the scene-facing engine components: Camera, MeshRenderer, DirectionalLight,
// SceneEnvironment, ParticleEffect, Animator and AnimationClip, with their fields, bindable
// operations and the checks their data must pass when a scene loads.
#pragma once

namespace regolith {

class Registry;

void registerSceneServices(Registry& registry);

}  // namespace regolith
