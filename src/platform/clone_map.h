// Original-to-copy map of one clone: references inside the cloned subtree are pointed at the
// copies, references outside it stay as they are.
#pragma once

#include <unordered_map>

namespace regolith {

class SceneObject;
class Component;

struct CloneMap {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;

    template <class T>
    T* map(T* original) const {
        if constexpr (std::is_base_of_v<SceneObject, T>) {
            auto it = objects.find(original);
            return it == objects.end() ? original : static_cast<T*>(it->second);
        } else {
            auto it = components.find(original);
            return it == components.end() ? original : static_cast<T*>(it->second);
        }
    }
};

}  // namespace regolith
