// The objects of a scene grouped by the C++ types of their components, for the checks that a
// freshly built scene must pass: a check visits the objects that hold what it checks, instead of
// every object of the scene (the game scene has tens of thousands, nearly all building bricks).
// Built from the scene's pools, one C++ type each: a pool's holders are listed only when a
// question first asks for its type, so the bricks' pools, which no check asks about, cost nothing.
#pragma once

#include <type_traits>
#include <vector>

#include "platform/component.h"

namespace regolith {

class ComponentPool;
class Scene;
class SceneObject;

class ObjectsByComponentType {
  public:
    explicit ObjectsByComponentType(const Scene& scene);

    // Each object holding at least one component that is one of Types (or derives from one),
    // once, in creation order; templates included.
    template <class... Types, class Visit>
    void forEachObjectWith(Visit&& visit) {
        eachObject(
            [](const Component& component) {
                return (... || (dynamic_cast<const Types*>(&component) != nullptr));
            },
            [](void* context, SceneObject& object) {
                (*static_cast<std::remove_reference_t<Visit>*>(context))(object);
            },
            const_cast<void*>(static_cast<const void*>(&visit)));
    }

  private:
    // The components of one C++ type: all of them are what `sample` is.
    struct Group {
        const Component* sample;
        const ComponentPool* pool;          // null: components kept on the heap, listed at once
        std::vector<SceneObject*> objects;  // in creation order, each once
        bool listed = false;
    };

    static bool createdBefore(const SceneObject* a, const SceneObject* b);
    void addHeld(SceneObject& object, const Component& component);
    static void list(Group& group);
    void eachObject(bool (*matches)(const Component&), void (*visit)(void*, SceneObject&),
                    void* context);

    std::vector<Group> groups_;
};

}  // namespace regolith
