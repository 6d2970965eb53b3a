#include "render/scene_frame_builder.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/environment.h"
#include "platform/light.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_effect.h"
#include "platform/scene.h"
#include "platform/ui_world_label.h"

namespace regolith::render {

namespace {

MeshInstance instanceOf(const MeshRenderer& renderer) {
    return MeshInstance{static_cast<render::MeshKind>(renderer.mesh),
                        Material{renderer.color, renderer.emissive},
                        renderer.object().worldMatrix()};
}

// In its parent's frame: the parent's world matrix times this is the object's, as the object
// works its own out.
MeshInstance ridingInstanceOf(const MeshRenderer& renderer) {
    const SceneObject& object = renderer.object();
    return MeshInstance{static_cast<render::MeshKind>(renderer.mesh),
                        Material{renderer.color, renderer.emissive},
                        trs(object.localPosition(), object.localRotation(), object.localScale())};
}

// From the component's pool, not a walk of every object: a scene has one of each.
template <class T>
const T* firstActive(Scene& scene) {
    for (const T& component : scene.each<T>())
        if (component.object().activeInHierarchy()) return &component;
    return nullptr;
}

bool blended(const MeshRenderer& renderer) {
    return renderer.color.a < 1.0f;
}

}  // namespace

void SceneFrameBuilder::build(Scene& scene, const UiSystem& ui, glm::ivec2 screenSize,
                              RenderFrame& frame) {
    frame.clearLists();
    frame.screenWidth = screenSize.x;
    frame.screenHeight = screenSize.y;

    static const SceneEnvironment defaults;  // the look of a scene that sets none
    const SceneEnvironment* environment = firstActive<SceneEnvironment>(scene);
    if (!environment) environment = &defaults;
    frame.skyColor = environment->skyColor;
    frame.fogColor = environment->fogColor;
    frame.fogStart = environment->fogStart;
    frame.fogEnd = environment->fogEnd;
    frame.ambientColor = environment->ambientColor;
    if (const regolith::DirectionalLight* sun = firstActive<regolith::DirectionalLight>(scene)) {
        frame.light.direction = sun->direction();
        frame.light.color = sun->color;
        frame.light.intensity = sun->intensity;
    }

    float aspect = static_cast<float>(screenSize.x) / static_cast<float>(std::max(1, screenSize.y));
    Camera::active(scene, cameras_);
    for (const Camera* camera : cameras_) {
        CameraView view;
        view.view = camera->view();
        view.projection = camera->projection(aspect);
        view.depth = camera->depth;
        view.clear = camera->clearSky ? CameraClear::SkyColor : CameraClear::DepthOnly;
        frame.cameras.push_back(view);
    }

    frame.standing.changed.clear();
    ++frame.standing.build;
    ++builds_;
    if (scene.serial() != sceneSerial_ || &frame != frame_ ||
        frame.standing.generation != generation_)
        layOut(scene, frame);
    else
        follow(scene, frame);
    scene.clearDrawChanges();
    sendAnchors(frame.standing);
    sendMoving(frame);

    // The effects with live particles alone (most of the scene's are pooled and idle), in the
    // order a walk of the scene's effects would meet them, which is the particles' draw order.
    const ParticleBatch& batch = scene.engine().particleBatch();
    for (const ParticleBatch::RangeId lit : batch.litInPoolOrder()) {
        const ParticleEffect& effect = batch.owner(lit);
        const SceneObject& object = effect.object();
        if (&object.scene() != &scene || !object.activeInHierarchy()) continue;
        const std::span<const render::Particle> drawn = effect.particles();
        frame.particles.insert(frame.particles.end(), drawn.begin(), drawn.end());
    }
    for (const UiWorldLabel& label : scene.each<UiWorldLabel>()) {
        const SceneObject& object = label.object();
        if (!object.activeInHierarchy()) continue;
        WorldLabel drawn;
        drawn.position = object.position();
        drawn.text = label.text();
        drawn.size = label.fontSize();
        drawn.color = label.color();
        drawn.outlineColor = Color{0.15f, 0.08f, 0.04f, 0.7f * label.color().a};
        frame.labels.push_back(std::move(drawn));
    }

    uiList_.build(scene, ui, frame);
}

// Every renderer of the scene, from its pool: the standing meshes laid out anew.
void SceneFrameBuilder::layOut(Scene& scene, RenderFrame& frame) {
    sceneSerial_ = scene.serial();
    frame_ = &frame;
    frame.standing.reset();
    generation_ = frame.standing.generation;
    drawn_.clear();
    freeSlots_.clear();
    firstSlot_.clear();
    moving_.clear();
    anchors_.clear();
    freeAnchors_.clear();
    anchorOf_.clear();
    riding_ = 0;
    for (const MeshRenderer& renderer : scene.each<MeshRenderer>())
        if (!renderer.object().isTemplate()) add(renderer, frame.standing);
    seenCreated_ = scene.createdCount();
}

// Only what the scene listed: the destroyed first (a new object may have taken the address of
// one), then the objects made since, then the tracked ones that changed.
void SceneFrameBuilder::follow(Scene& scene, RenderFrame& frame) {
    StandingMeshes& standing = frame.standing;
    for (const SceneObject* gone : scene.drawGone()) {
        const auto found = firstSlot_.find(gone);
        if (found == firstSlot_.end()) continue;
        for (std::uint32_t slot = found->second; slot != kNone;) {
            const std::uint32_t next = drawn_[slot].nextOfObject;
            forget(slot, standing);
            slot = next;
        }
        firstSlot_.erase(found);
    }
    madeObjects_.clear();
    const auto& objects = scene.objects();
    for (auto it = objects.rbegin(); it != objects.rend() && (*it)->creationNumber() > seenCreated_;
         ++it)
        madeObjects_.push_back(*it);
    for (auto it = madeObjects_.rbegin(); it != madeObjects_.rend(); ++it) {
        if ((*it)->isTemplate()) continue;
        for (const Component* component : (*it)->components())
            if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component))
                add(*renderer, standing);
    }
    seenCreated_ = scene.createdCount();
    for (const SceneObject* listed : scene.drawChanged()) {
        const auto found = firstSlot_.find(listed);
        if (found == firstSlot_.end()) continue;
        for (std::uint32_t slot = found->second; slot != kNone; slot = drawn_[slot].nextOfObject)
            changed(slot, standing);
    }
}

void SceneFrameBuilder::add(const MeshRenderer& renderer, StandingMeshes& standing) {
    std::uint32_t slot;
    if (freeSlots_.empty()) {
        slot = standing.add();
        drawn_.emplace_back();
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    SceneObject& object = const_cast<SceneObject&>(renderer.object());
    Drawn& drawn = drawn_[slot];
    drawn = Drawn{&renderer, &object};
    const auto [first, isNew] = firstSlot_.try_emplace(&object, slot);
    if (!isNew) {  // a further renderer of the object: last of its chain
        std::uint32_t last = first->second;
        while (drawn_[last].nextOfObject != kNone) last = drawn_[last].nextOfObject;
        drawn_[last].nextOfObject = slot;
    }
    if (blended(renderer)) {
        object.trackForDrawing(DrawTracking::Moving);
        drawn.movingAt = static_cast<std::uint32_t>(moving_.size());
        moving_.push_back(slot);
        return;
    }
    object.trackForDrawing(DrawTracking::Still);
    // Hidden ones are read when first shown: most of a scene's bricks wait a long time for it.
    if (object.activeInHierarchy()) {
        standing.write(slot, instanceOf(renderer));
        drawn.version = object.transformVersion();
    }
}

void SceneFrameBuilder::forget(std::uint32_t slot, StandingMeshes& standing) {
    if (drawn_[slot].movingAt != kNone) stopMoving(slot);
    if (drawn_[slot].anchor != kNone) stopRiding(slot);
    standing.hide(slot);
    drawn_[slot] = Drawn{};
    freeSlots_.push_back(slot);
}

// A standing drawable's object was listed: shown, hidden or moved (a riding one: moved in its
// parent's frame, or given another parent).
void SceneFrameBuilder::changed(std::uint32_t slot, StandingMeshes& standing) {
    Drawn& drawn = drawn_[slot];
    if (drawn.movingAt != kNone) return;  // read every frame anyway
    SceneObject& object = *drawn.object;
    if (!object.activeInHierarchy()) {
        if (drawn.anchor != kNone) {  // shown again, it is read anew
            stopRiding(slot);
            object.trackForDrawing(DrawTracking::Still);
        }
        standing.hide(slot);
        return;
    }
    SceneObject* parent = object.parent();
    if (drawn.anchor != kNone) {
        if (parent == anchors_[drawn.anchor].object) return writeRiding(slot, standing);
        stopRiding(slot);
        if (parent) return startRiding(slot, *parent, standing);
        return standInWorld(slot, standing);
    }
    const bool wasShown = standing.shown[slot] != 0;
    const std::uint32_t version = object.transformVersion();
    if (wasShown && version != drawn.version) {
        if (parent) return startRiding(slot, *parent, standing);
        return startMoving(slot, standing);
    }
    drawn.version = version;
    standing.write(slot, instanceOf(*drawn.renderer));
}

void SceneFrameBuilder::startMoving(std::uint32_t slot, StandingMeshes& standing) {
    Drawn& drawn = drawn_[slot];
    standing.hide(slot);
    drawn.object->trackForDrawing(DrawTracking::Moving);
    drawn.stillFor = 0;
    drawn.movingAt = static_cast<std::uint32_t>(moving_.size());
    moving_.push_back(slot);
}

void SceneFrameBuilder::stopMoving(std::uint32_t slot) {
    const std::uint32_t at = drawn_[slot].movingAt;
    const std::uint32_t last = moving_.back();
    moving_[at] = last;
    drawn_[last].movingAt = at;
    moving_.pop_back();
    drawn_[slot].movingAt = kNone;
}

void SceneFrameBuilder::startRiding(std::uint32_t slot, SceneObject& parent,
                                    StandingMeshes& standing) {
    const auto [found, isNew] =
        anchorOf_.try_emplace(&parent, static_cast<std::uint32_t>(anchors_.size()));
    if (isNew) {
        if (freeAnchors_.empty()) {
            anchors_.emplace_back();
            standing.anchors.emplace_back(1.0f);
        } else {
            found->second = freeAnchors_.back();
            freeAnchors_.pop_back();
        }
        Anchor& anchor = anchors_[found->second];
        anchor.object = &parent;
        anchor.version = parent.transformVersion();
        anchor.stillFor = 0;
        standing.anchors[found->second] = parent.worldMatrix();
    }
    Anchor& anchor = anchors_[found->second];
    Drawn& drawn = drawn_[slot];
    drawn.anchor = found->second;
    drawn.riderAt = static_cast<std::uint32_t>(anchor.riders.size());
    anchor.riders.push_back(slot);
    ++riding_;
    drawn.object->trackForDrawing(DrawTracking::WithParent);
    writeRiding(slot, standing);
}

void SceneFrameBuilder::writeRiding(std::uint32_t slot, StandingMeshes& standing) {
    Drawn& drawn = drawn_[slot];
    drawn.writtenAt = builds_;
    standing.write(slot, ridingInstanceOf(*drawn.renderer), drawn.anchor);
}

// Leaves its anchor (freed with its last rider); tracking and slot are the caller's to set.
void SceneFrameBuilder::stopRiding(std::uint32_t slot) {
    Drawn& drawn = drawn_[slot];
    const std::uint32_t index = drawn.anchor;
    Anchor& anchor = anchors_[index];
    const std::uint32_t last = anchor.riders.back();
    anchor.riders[drawn.riderAt] = last;
    drawn_[last].riderAt = drawn.riderAt;
    anchor.riders.pop_back();
    drawn.anchor = drawn.riderAt = kNone;
    --riding_;
    if (!anchor.riders.empty()) return;
    anchorOf_.erase(anchor.object);
    anchor.object = nullptr;
    freeAnchors_.push_back(index);
}

// Written in the world's frame, tracked as still: read now, so that its next move lists it.
void SceneFrameBuilder::standInWorld(std::uint32_t slot, StandingMeshes& standing) {
    Drawn& drawn = drawn_[slot];
    drawn.object->trackForDrawing(DrawTracking::Still);
    standing.write(slot, instanceOf(*drawn.renderer));
    drawn.version = drawn.object->transformVersion();
}

// Every anchor's world matrix, read every frame; the riders of one still for kSettleBuilds
// stand in the world's frame again, but for any that moved in its frame since.
void SceneFrameBuilder::sendAnchors(StandingMeshes& standing) {
    for (std::uint32_t index = 0; index < anchors_.size(); ++index) {
        Anchor& anchor = anchors_[index];
        if (!anchor.object) continue;
        const std::uint32_t version = anchor.object->transformVersion();
        anchor.stillFor = version == anchor.version ? anchor.stillFor + 1 : 0;
        anchor.version = version;
        standing.anchors[index] = anchor.object->worldMatrix();
        if (anchor.stillFor >= kSettleBuilds) settleRiders(index, standing);
    }
}

void SceneFrameBuilder::settleRiders(std::uint32_t index, StandingMeshes& standing) {
    anchors_[index].stillFor = 0;  // the restless ones are looked at again later
    for (std::size_t i = anchors_[index].riders.size(); i-- > 0;) {
        const std::uint32_t slot = anchors_[index].riders[i];
        if (builds_ - drawn_[slot].writtenAt < kSettleBuilds) continue;
        stopRiding(slot);  // the last may free the anchor
        standInWorld(slot, standing);
    }
}

// The moving drawables, read every frame; one shown and still for kSettleBuilds stands again
// (hidden ones wait: a pooled brick is hidden between flights).
void SceneFrameBuilder::sendMoving(RenderFrame& frame) {
    for (std::size_t i = 0; i < moving_.size();) {
        const std::uint32_t slot = moving_[i];
        Drawn& drawn = drawn_[slot];
        SceneObject& object = *drawn.object;
        if (!object.activeInHierarchy()) {
            ++i;
            continue;
        }
        const std::uint32_t version = object.transformVersion();
        drawn.stillFor = version == drawn.version ? drawn.stillFor + 1 : 0;
        drawn.version = version;
        if (drawn.stillFor >= kSettleBuilds && !blended(*drawn.renderer)) {
            stopMoving(slot);  // moves the last one into place i
            object.trackForDrawing(DrawTracking::Still);
            frame.standing.write(slot, instanceOf(*drawn.renderer));
            continue;
        }
        frame.meshes.push_back(instanceOf(*drawn.renderer));
        ++i;
    }
}

}  // namespace regolith::render
