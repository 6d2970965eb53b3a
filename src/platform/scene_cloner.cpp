#include "platform/scene_cloner.h"

#include <stdexcept>

#include "platform/component_type.h"
#include "platform/scene.h"

namespace regolith {

SceneObject& SceneCloner::clone(Scene& scene, const SceneObject& original, SceneObject* parent) {
    map_.clear();
    pairs_.clear();
    parents_.clear();
    // The subtree as it stands, before any copy joins it: an object may be cloned under itself
    // or under one of its descendants.
    plan(original, kOutside);
    for (std::size_t i = 0; i < pairs_.size(); ++i)
        pairs_[i].second = &copyObject(
            scene, *pairs_[i].first, parents_[i] == kOutside ? parent : pairs_[parents_[i]].second);
    map_.sort();
    for (auto [from, to] : pairs_) {
        const auto& sources = from->components();
        const auto& targets = to->components();
        for (std::size_t i = 0; i < sources.size(); ++i)
            for (const FieldInfo& field : sources[i]->type()->fields)
                field.copy(*targets[i], *sources[i], map_);
        // The active flag last: copies are activated together by the caller.
        to->activeSelf_ = from->activeSelf_;
    }
    return *pairs_.front().second;
}

// In the order a scene file's objects are made: each object, then its children's subtrees.
void SceneCloner::plan(const SceneObject& original, std::size_t parent) {
    const std::size_t at = pairs_.size();
    pairs_.emplace_back(&original, nullptr);
    parents_.push_back(parent);
    for (const SceneObject* child : original.children()) plan(*child, at);
}

SceneObject& SceneCloner::copyObject(Scene& scene, const SceneObject& original,
                                     SceneObject* parent) {
    SceneObject& copy = scene.add(parent);
    // Assigned, not handed over: the freed slot's strings have room for them.
    copy.more_->name.assign(original.name());
    copy.more_->tag.assign(original.tag());
    copy.position_ = original.position_;
    copy.more_->rotation = original.more_->rotation;
    copy.more_->scale = original.more_->scale;
    map_.objects.emplace_back(&original, &copy);
    for (Component* component : original.components()) {
        const ComponentType* type = component->type();
        if (!type)
            throw std::logic_error("cannot clone '" + original.name() +
                                   "': it has a component that is not registered");
        map_.components.emplace_back(component, &copy.addComponent(*type));
    }
    return copy;
}

}  // namespace regolith
