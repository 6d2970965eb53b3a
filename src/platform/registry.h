// The registration tables: component types by name (with fields and bindable operations), the
// game's static state (shown in dumps, reset between tests) and the checks a scene must pass at
// load. Each subsystem fills it from one function called at start-up.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/component_pool.h"
#include "platform/component_steps.h"
#include "platform/component_type.h"
#include "platform/event.h"
#include "platform/field_codec.h"

namespace regolith {

template <class T>
class ComponentTypeBuilder {
  public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(&type) {}

    template <class C, class V>
    ComponentTypeBuilder& field(std::string name, V C::*member, FieldLimits limits = {}) {
        static_assert(std::is_base_of_v<C, T>);
        type_->fields.push_back(FieldInfo{
            std::move(name),
            [member, limits](Component& component, const SceneValue& value, LoadContext& context) {
                FieldCodec<V>::read(static_cast<T&>(component).*member, value, context, limits);
            },
            [member](const Component& component) {
                return FieldCodec<V>::write(static_cast<const T&>(component).*member);
            },
            [member](Component& target, const Component& source, const CloneMap& map) {
                FieldCodec<V>::copy(static_cast<T&>(target).*member,
                                    static_cast<const T&>(source).*member, map);
            }});
        return *this;
    }

    // A field that the component shows but does not hold: its value lives in state the scene's
    // components share (the player's progress), and `place(component)` gives where. Read, shown
    // and set by scenario steps like any field; a clone shares the value, so nothing is copied.
    template <class Place>
    ComponentTypeBuilder& view(std::string name, Place place, FieldLimits limits = {}) {
        using V = std::remove_reference_t<std::invoke_result_t<Place, T&>>;
        type_->fields.push_back(FieldInfo{
            std::move(name),
            [place, limits](Component& component, const SceneValue& value, LoadContext& context) {
                FieldCodec<V>::read(place(static_cast<T&>(component)), value, context, limits);
            },
            [place](const Component& component) {
                // Showing a value may make the shared state it lives in, never change it.
                return FieldCodec<V>::write(
                    place(const_cast<T&>(static_cast<const T&>(component))));
            },
            [](Component&, const Component&, const CloneMap&) {}});
        return *this;
    }

    // A field whose value the component works out from another's (a route holder's index from
    // the building the green points hand out): shown through `get`, and a value read from a file
    // or a scenario step handed to `set`. Nothing to copy in a clone.
    template <class Get, class Set>
    ComponentTypeBuilder& derived(std::string name, Get get, Set set, FieldLimits limits = {}) {
        using V = std::decay_t<std::invoke_result_t<Get, const T&>>;
        type_->fields.push_back(FieldInfo{
            std::move(name),
            [set, limits](Component& component, const SceneValue& value, LoadContext& context) {
                V read{};
                FieldCodec<V>::read(read, value, context, limits);
                set(static_cast<T&>(component), read);
            },
            [get](const Component& component) {
                return FieldCodec<V>::write(get(static_cast<const T&>(component)));
            },
            [](Component&, const Component&, const CloneMap&) {}});
        return *this;
    }

    template <class C>
    ComponentTypeBuilder& operation(std::string name, void (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>);
        type_->operations.push_back(OperationInfo{std::move(name), [method](Component& component) {
                                                      (static_cast<T&>(component).*method)();
                                                  }});
        return *this;
    }

  private:
    ComponentType* type_;
};

struct StaticField {
    std::string name;  // "Type.field"
    std::function<Json()> read;
};

class Registry {
  public:
    template <class T>
    ComponentTypeBuilder<T> component(std::string name) {
        types_.push_back(ComponentType{std::move(name),
                                       typeid(T),
                                       [] { return std::unique_ptr<Component>(new T()); },
                                       {},
                                       {},
                                       stepsOf<T>(),
                                       &storageOf<T>()});
        return ComponentTypeBuilder<T>(types_.back());
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* findByCppType(const std::type_info& type) const;
    const std::deque<ComponentType>& types() const { return types_; }

    // Static state of the game: shown in dumps, and put back as at start by resetStatics().
    template <class V>
    void staticValue(std::string name, const V* value) {
        statics_.push_back({std::move(name), [value] { return FieldCodec<V>::write(*value); }});
    }
    void staticReader(std::string name, std::function<Json()> read) {
        statics_.push_back({std::move(name), std::move(read)});
    }
    void onReset(std::function<void()> reset) { resets_.push_back(std::move(reset)); }
    // A static event: dumps show its subscriber count as "<name>.subscribers", and
    // resetStatics() drops its subscribers. One call per event.
    template <class... Args>
    void staticEvent(std::string name, Event<Args...>& event) {
        staticReader(std::move(name) + ".subscribers",
                     [&event] { return Json(event.subscriberCount()); });
        onReset([&event] { event.clear(); });
    }
    void resetStatics() const;
    const std::vector<StaticField>& statics() const { return statics_; }

    // Checks run on a freshly built scene before it goes live; a failed check refuses the load.
    void sceneCheck(std::function<void(Scene&, LoadContext&)> check) {
        checks_.push_back(std::move(check));
    }
    const std::vector<std::function<void(Scene&, LoadContext&)>>& sceneChecks() const {
        return checks_;
    }

  private:
    std::deque<ComponentType> types_;
    std::vector<StaticField> statics_;
    std::vector<std::function<void()>> resets_;
    std::vector<std::function<void(Scene&, LoadContext&)>> checks_;
};

}  // namespace regolith
