/*
 * Finds the objects holding a given kind of component by testing one sample per group, then
 * gathering the holders of the groups that match. A pool's holders are listed once and kept, so
 * components added to it later are not seen. Groups keep plain pointers to components and objects,
 * which must outlive their use here.
 */
#include "platform/objects_by_component_type.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "platform/scene.h"

namespace regolith {

bool ObjectsByComponentType::createdBefore(const SceneObject* a, const SceneObject* b) {
    return a->more_->creation < b->more_->creation;
}

ObjectsByComponentType::ObjectsByComponentType(const Scene& scene) {
    for (const auto& pool : scene.pools_) {
        if (!pool) continue;
        // One live component stands for the whole pool; a pool without any gets no group, so a
        // sample is never null.
        for (std::uint32_t slot = 0; slot < pool->slotCount(); ++slot) {
            if (!pool->live(slot)) continue;
            groups_.push_back({&pool->component(slot), pool.get(), {}});
            break;
        }
    }
    // Components made elsewhere and attached are in no pool: found object by object, which only
    // a scene holding some has to pay for.
    if (scene.heapComponents_ == 0) return;
    for (SceneObject* object : scene.objects())
        for (Component* component : object->components())
            if (!component->ownerPool()) addHeld(*object, *component);
}

void ObjectsByComponentType::addHeld(SceneObject& object, const Component& component) {
    // The exact type is compared: a derived class gets a group of its own, so the sample's answer
    // holds for the whole group.
    auto group = std::find_if(groups_.begin(), groups_.end(), [&](const Group& each) {
        return !each.pool && typeid(*each.sample) == typeid(component);
    });
    if (group == groups_.end()) {
        groups_.push_back({&component, nullptr, {}, true});
        group = groups_.end() - 1;
    }
    // The constructor goes object by object, so a repeat can only be the last entry.
    if (group->objects.empty() || group->objects.back() != &object)
        group->objects.push_back(&object);
}

// In slot order, which is creation order unless a freed slot was taken again by a later
// component: then sorted.
void ObjectsByComponentType::list(Group& group) {
    const ComponentPool& pool = *group.pool;
    std::vector<SceneObject*>& holders = group.objects;
    bool inOrder = true;
    for (std::uint32_t slot = 0; slot < pool.slotCount(); ++slot) {
        if (!pool.live(slot)) continue;
        SceneObject* holder = &pool.component(slot).object();
        if (!holders.empty()) {
            if (holders.back() == holder) continue;
            // Holders created 1, 5, 1 fail this test at the second 1, so a repeat apart from its
            // twin also leads to the sort and unique below.
            inOrder = inOrder && createdBefore(holders.back(), holder);
        }
        holders.push_back(holder);
    }
    if (!inOrder) {
        std::sort(holders.begin(), holders.end(), createdBefore);
        holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
    }
    group.listed = true;
}

void ObjectsByComponentType::eachObject(bool (*matches)(const Component&),
                                        void (*visit)(void*, SceneObject&), void* context) {
    const std::vector<SceneObject*>* only = nullptr;
    std::vector<SceneObject*> merged;
    for (Group& group : groups_) {
        if (!matches(*group.sample)) continue;
        if (!group.listed) list(group);
        // A single matching group is visited in place; copying starts with the second.
        if (!only && merged.empty()) {
            only = &group.objects;
            continue;
        }
        if (only) merged = *std::exchange(only, nullptr);
        merged.insert(merged.end(), group.objects.begin(), group.objects.end());
    }
    // An object holding two matching types is in both lists: 1, 4 and 2, 4 become 1, 2, 4.
    if (!merged.empty()) {
        std::sort(merged.begin(), merged.end(), createdBefore);
        merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
        only = &merged;
    }
    if (!only) return;
    for (SceneObject* object : *only) visit(context, *object);
}

}  // namespace regolith
