// The objects of a scene grouped by the C++ types of their components, for the checks that a
// freshly built scene must pass: a check visits the objects that hold what it checks, instead of
// every object of the scene (the game scene has tens of thousands, nearly all building bricks).
// It holds what it was told: a scene's components as they stood, or those a builder added.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/component.h"

namespace regolith {

class Scene;
class SceneObject;

class ObjectsByComponentType {
  public:
    ObjectsByComponentType() = default;
    explicit ObjectsByComponentType(const Scene& scene);

    // Components come object by object, the objects in creation order.
    void add(SceneObject& object, const Component& component) {
        std::vector<SceneObject*>& holders = groupOf(typeid(component), component).objects;
        if (holders.empty() || holders.back() != &object) holders.push_back(&object);
    }

    // Each object holding at least one component that is one of Types (or derives from one),
    // once, in creation order; templates included.
    template <class... Types, class Visit>
    void forEachObjectWith(Visit&& visit) const {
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
        std::vector<SceneObject*> objects;  // in creation order, each once
    };
    // A group's place by the address of its type's description, open addressed: a load asks for
    // every component it makes.
    // A type described twice (once per shared library) only makes two groups, each of which
    // matches as the type does.
    struct Entry {
        const std::type_info* type = nullptr;
        std::uint32_t group = 0;
    };

    Group& groupOf(const std::type_info& type, const Component& sample) {
        for (const Entry& recent : recent_)
            if (recent.type == &type) return groups_[recent.group];
        return findGroup(type, sample);
    }
    Group& findGroup(const std::type_info& type, const Component& sample);
    void eachObject(bool (*matches)(const Component&), void (*visit)(void*, SceneObject&),
                    void* context) const;

    std::vector<Group> groups_;
    std::vector<Entry> entries_;  // a power of two of them, at most half in use
    // The types found last, the latest first, tried before the table: a quarry layer's pieces
    // take turns of three types, a building's bricks one.
    std::array<Entry, 4> recent_{};
};

}  // namespace regolith
