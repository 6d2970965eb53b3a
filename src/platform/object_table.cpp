#include "platform/object_table.h"

#include <algorithm>

#include "platform/scene.h"

namespace regolith {

static_assert(sizeof(SceneObject) <= 32, "a scene object stays small: details go beside it");

ObjectTable::~ObjectTable() = default;

SceneObject& ObjectTable::add(Scene& scene) {
    SceneObject* object;
    if (!free_.empty()) {
        object = free_.back();
        free_.pop_back();
    } else {
        if (used_ % kBlockObjects == 0) {
            blocks_.push_back({std::unique_ptr<SceneObject[]>(new SceneObject[kBlockObjects]),
                               std::make_unique<SceneObjectDetails[]>(kBlockObjects)});
        }
        Block& block = blocks_.back();
        const std::size_t index = used_++ % kBlockObjects;
        object = &block.objects[index];
        object->more_ = &block.details[index];
    }
    SceneObjectDetails& more = *object->more_;
    object->position_ = Vec3(0, 0, 0);
    object->worldDirty_ = true;
    object->onChange_ = 0;
    object->activeSelf_ = true;
    object->activeInHierarchy_ = false;
    object->isTemplate_ = false;
    object->destroyPending_ = false;
    more.rotation = Quat(1, 0, 0, 0);
    more.scale = Vec3(1, 1, 1);
    more.parent = nullptr;
    more.tag.assign("Untagged");
    more.scene = &scene;
    more.transformWatchers = 0;
    more.movedListed = false;
    more.life = Liveness::acquire();
    return *object;
}

void ObjectTable::remove(SceneObject& object) {
    SceneObjectDetails& more = *object.more_;
    if (more.movedListed && more.scene->live()) std::erase(more.scene->movedWatched_, &object);
    object.destroyComponents();
    more.children.clear();
    more.name.clear();
    Liveness::release(more.life);
    free_.push_back(&object);
}

}  // namespace regolith
