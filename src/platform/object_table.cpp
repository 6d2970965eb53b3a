/*
 * Makes object slots block by block, takes them back and sets them up again for later objects. A
 * slot's object and details are constructed once and destroyed only with the table; in between,
 * freed slots wait on free_, the last one freed going out first. Removal clears components,
 * children and name, and reuse resets the other fields, so a new field needs a place in one of
 * them.
 */
#include "platform/object_table.h"

#include <algorithm>

#include "platform/scene.h"

namespace regolith {

static_assert(sizeof(SceneObject) <= 32, "a scene object stays small: details go beside it");
static_assert(sizeof(SceneObjectDetails) <= 256, "an object's details take four cache lines");

ObjectTable::~ObjectTable() {
    for (std::size_t first = 0; first < used_; first += kBlockObjects) {
        const Block& block = blocks_[first / kBlockObjects];
        // With 300 slots used, the second block has min(256, 300 - 256) = 44 to destroy. Freed
        // slots count too, their objects being still constructed.
        for (std::size_t i = 0; i < std::min(kBlockObjects, used_ - first); ++i) {
            block.details[i].~SceneObjectDetails();
            block.objects[i].~SceneObject();
        }
    }
}

void ObjectTable::addBlock() {
    // Grown first, so that a failed allocation here throws before a piece is taken from room_.
    blocks_.reserve(blocks_.size() + 1);
    std::byte* at = room_.take();
    blocks_.push_back({reinterpret_cast<SceneObject*>(at),
                       reinterpret_cast<SceneObjectDetails*>(at + kDetailsOffset)});
}

// A freed slot's object is set back to what a fresh one is; its details keep their strings' and
// lists' room.
SceneObject& ObjectTable::reuse(Scene& scene, std::string&& name) {
    SceneObject* object = free_.back();
    free_.pop_back();
    SceneObjectDetails& more = *object->more_;
    object->position_ = Vec3(0, 0, 0);
    object->worldDirty_ = true;
    object->onChange_ = 0;
    object->activeSelf_ = true;
    object->activeInHierarchy_ = false;
    object->isTemplate_ = false;
    object->destroyPending_ = false;
    object->uiLaidOut_ = false;
    more.rotation = Quat(1, 0, 0, 0);
    more.scale = Vec3(1, 1, 1);
    more.parent = nullptr;
    more.name = std::move(name);
    more.tag.assign(SceneObjectDetails::kUntagged);
    more.scene = &scene;
    more.transformWatchers = 0;
    more.movedListed = false;
    more.drawTracked = more.drawListed = false;
    more.drawTracking = DrawTracking::Moving;
    // Back to generation 0, so no id held for the slot's earlier object matches the new one.
    more.life = {};
    return *object;
}

void ObjectTable::remove(SceneObject& object) {
    SceneObjectDetails& more = *object.more_;
    // These lists hold plain pointers: the object must leave them before its slot is handed out
    // again.
    if (more.movedListed && more.scene->live()) std::erase(more.scene->movedWatched_, &object);
    if (more.drawTracked && more.scene->live()) {
        if (more.drawListed) std::erase(more.scene->drawChanged_, &object);
        more.scene->drawGone_.push_back(&object);
    }
    object.destroyComponents();
    more.children.clear();
    more.name.clear();
    Liveness::release(more.life);
    // Generation 0 means no id was ever taken, and release() did nothing.
    if (more.life.generation == 0) more.life = kGoneLifeId;
    free_.push_back(&object);
}

}  // namespace regolith
