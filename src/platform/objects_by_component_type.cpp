#include "platform/objects_by_component_type.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "platform/scene.h"

namespace regolith {

namespace {

std::size_t slotOf(const std::type_info* type, std::size_t mask) {
    // Fibonacci hashing: descriptions lie at aligned addresses, whose low bits are alike.
    return static_cast<std::size_t>(
               (reinterpret_cast<std::uintptr_t>(type) * std::uint64_t{0x9E3779B97F4A7C15}) >> 32) &
           mask;
}

}  // namespace

ObjectsByComponentType::ObjectsByComponentType(const Scene& scene) {
    for (const auto& object : scene.objects())
        for (const auto& component : object->components()) add(*object, *component);
}

ObjectsByComponentType::Group& ObjectsByComponentType::findGroup(const std::type_info& type,
                                                                 const Component& sample) {
    if (2 * (groups_.size() + 1) > entries_.size()) {
        std::vector<Entry> grown(std::max<std::size_t>(64, 2 * entries_.size()));
        for (const Entry& entry : entries_) {
            if (!entry.type) continue;
            std::size_t at = slotOf(entry.type, grown.size() - 1);
            while (grown[at].type) at = (at + 1) & (grown.size() - 1);
            grown[at] = entry;
        }
        entries_ = std::move(grown);
    }
    const std::size_t mask = entries_.size() - 1;
    std::size_t at = slotOf(&type, mask);
    while (entries_[at].type && entries_[at].type != &type) at = (at + 1) & mask;
    if (!entries_[at].type) {
        groups_.push_back({&sample, {}});
        entries_[at] = {&type, static_cast<std::uint32_t>(groups_.size() - 1)};
    }
    std::copy_backward(recent_.begin(), recent_.end() - 1, recent_.end());
    recent_.front() = entries_[at];
    return groups_[recent_.front().group];
}

void ObjectsByComponentType::eachObject(bool (*matches)(const Component&),
                                        void (*visit)(void*, SceneObject&), void* context) const {
    const std::vector<SceneObject*>* only = nullptr;
    std::vector<SceneObject*> merged;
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
        std::sort(merged.begin(), merged.end(), [](const SceneObject* a, const SceneObject* b) {
            return a->more_->creation < b->more_->creation;
        });
        merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
        only = &merged;
    }
    if (!only) return;
    for (SceneObject* object : *only) visit(context, *object);
}

}  // namespace regolith
