// Original-to-copy map of one clone: references inside the cloned subtree are pointed at the
// copies, references outside it stay as they are. Lists sorted by the original's address, kept
// by the cloner from one clone to the next, so that a clone allocates nothing once they have room.
#pragma once

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace regolith {

class SceneObject;
class Component;

struct CloneMap {
    std::vector<std::pair<const SceneObject*, SceneObject*>> objects;
    std::vector<std::pair<const Component*, Component*>> components;

    void clear() {
        objects.clear();
        components.clear();
    }
    // Once every copy is made, before any lookup.
    void sort() {
        std::sort(objects.begin(), objects.end());
        std::sort(components.begin(), components.end());
    }

    template <class T>
    T* map(T* original) const {
        if constexpr (std::is_base_of_v<SceneObject, T>) {
            return static_cast<T*>(
                find(objects, static_cast<const SceneObject*>(original), original));
        } else {
            return static_cast<T*>(find(components, static_cast<const Component*>(original),
                                        static_cast<Component*>(original)));
        }
    }

  private:
    template <class Key, class Value>
    static Value* find(const std::vector<std::pair<const Key*, Value*>>& pairs, const Key* key,
                       Value* otherwise) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                                   [](const auto& pair, const Key* k) { return pair.first < k; });
        return it != pairs.end() && it->first == key ? it->second : otherwise;
    }
};

}  // namespace regolith
