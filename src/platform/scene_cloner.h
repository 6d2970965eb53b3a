// Copies an object and its subtree into a scene for Engine::clone, with references inside the
// subtree pointed at the copies. It keeps its lists from one clone to the next, and copies land in
// slots freed by destroyed objects with their room kept: cloning a prefab again and again, as
// many as were destroyed, allocates nothing.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/clone_map.h"

namespace regolith {

class Scene;
class SceneObject;

class SceneCloner {
  public:
    // The copy is not activated; its own active flag is the original's.
    SceneObject& clone(Scene& scene, const SceneObject& original, SceneObject* parent);

  private:
    static constexpr std::size_t kOutside = ~std::size_t{0};

    void plan(const SceneObject& original, std::size_t parent);
    SceneObject& copyObject(Scene& scene, const SceneObject& original, SceneObject* parent);

    CloneMap map_;
    // The subtree's objects (original, copy) in creation order, and each one's parent's place
    // in it (kOutside for the top one).
    std::vector<std::pair<const SceneObject*, SceneObject*>> pairs_;
    std::vector<std::size_t> parents_;
};

}  // namespace regolith
