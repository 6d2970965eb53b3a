#include "platform/objects_by_component_type.h"

#include <algorithm>
#include <utility>

#include "platform/scene.h"

namespace regolith {

ObjectsByComponentType::ObjectsByComponentType(const Scene& scene) {
    for (const auto& object : scene.objects())
        for (const auto& component : object->components()) add(*object, *component);
}

void ObjectsByComponentType::add(SceneObject& object, const Component& component) {
    if (objects_.empty() || objects_.back() != &object) objects_.push_back(&object);
    const auto index = static_cast<std::uint32_t>(objects_.size() - 1);
    std::vector<std::uint32_t>& holders = groupOf(typeid(component), component).objects;
    if (holders.empty() || holders.back() != index) holders.push_back(index);
}

ObjectsByComponentType::Group& ObjectsByComponentType::groupOf(const std::type_info& type,
                                                               const Component& sample) {
    if (&type != lastType_) {
        auto [found, added] = groupIndex_.try_emplace(&type, groups_.size());
        if (added) groups_.push_back({&sample, {}});
        lastType_ = &type;
        lastGroup_ = found->second;
    }
    return groups_[lastGroup_];
}

void ObjectsByComponentType::eachObject(bool (*matches)(const Component&),
                                        void (*visit)(void*, SceneObject&), void* context) const {
    const std::vector<std::uint32_t>* only = nullptr;
    std::vector<std::uint32_t> merged;
    for (const Group& group : groups_) {
        if (!matches(*group.sample)) continue;
        if (!only && merged.empty()) {
            only = &group.objects;
            continue;
        }
        if (only) merged = *std::exchange(only, nullptr);
        merged.insert(merged.end(), group.objects.begin(), group.objects.end());
    }
    if (!merged.empty()) {
        std::sort(merged.begin(), merged.end());
        merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
        only = &merged;
    }
    if (!only) return;
    for (std::uint32_t index : *only) visit(context, *objects_[index]);
}

}  // namespace regolith
