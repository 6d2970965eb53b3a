#include "platform/objects_by_component_type.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "platform/scene.h"

namespace regolith {

ObjectsByComponentType::ObjectsByComponentType(const Scene& scene) {
    objects_.reserve(scene.objects().size());
    // By the address of the type's description: a type described twice (once per shared
    // library) only makes two groups, each of which matches as the type does.
    std::unordered_map<const std::type_info*, std::size_t> groupOf;
    const std::type_info* lastType = nullptr;  // neighbours mostly hold the same types
    std::size_t lastGroup = 0;
    for (const auto& object : scene.objects()) {
        const auto index = static_cast<std::uint32_t>(objects_.size());
        objects_.push_back(&*object);
        for (const auto& component : object->components()) {
            const std::type_info* type = &typeid(*component);
            if (type != lastType) {
                auto [found, added] = groupOf.try_emplace(type, groups_.size());
                if (added) groups_.push_back({&*component, {}});
                lastType = type;
                lastGroup = found->second;
            }
            std::vector<std::uint32_t>& holders = groups_[lastGroup].objects;
            if (holders.empty() || holders.back() != index) holders.push_back(index);
        }
    }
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
