// The per-frame and late steps of one component type, known at compile time: a type that does not
// override onUpdate (or onLateUpdate) has no such step and is never visited for it. A step walks a
// span of members of one type and calls the type's own function directly, not through the vtable.
// Components added without a known type (attach of a plain Component) take the virtual steps.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/component.h"

namespace regolith {

// Where a walk over a schedule stands: members[i] is the next to visit, up to end. `interrupted`
// is set (and `end` cleared) when a component joins the schedule being walked: the span step
// returns at once, so that the schedule can take the newcomer in at its place in creation order.
struct SpanWalk {
    Component* const* members = nullptr;
    std::size_t i = 0;
    std::size_t end = 0;
    // Set when the span's members lie side by side in one block of their pool, members[first]
    // onwards: the step then finds each by its place instead of reading the list.
    std::size_t first = 0;
    bool dense = false;
    bool interrupted = false;
    bool dropSome = false;  // a virtually called component turned out to have no such step
};

using SpanStep = void (*)(SpanWalk&);

struct ComponentSteps {
    SpanStep update = nullptr;
    SpanStep lateUpdate = nullptr;
    std::size_t size = 0;  // of the C++ type: neighbours in a pool's block lie this far apart
};

template <class T>
inline constexpr bool hasOwnUpdate = !std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>;
template <class T>
inline constexpr bool hasOwnLateUpdate =
    !std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>;

struct StepCalls {
    template <class T>
    static void update(SpanWalk& walk) {
        run<T, false>(walk);
    }
    template <class T>
    static void lateUpdate(SpanWalk& walk) {
        run<T, true>(walk);
    }
    // The position is kept in a register and written back on the way out, also when a step
    // throws, so that the walk knows which component failed. The call is qualified: no vtable.
    template <class T, bool Late>
    static void run(SpanWalk& walk) {
        if (walk.dense) {
            // Side by side in one block: the walk reads the components, not the list of them.
            T* const first = static_cast<T*>(walk.members[walk.first]);
            runOver<T, Late>(
                walk, [first, base = walk.first](std::size_t i) { return first + (i - base); });
        } else {
            Component* const* members = walk.members;
            runOver<T, Late>(walk,
                             [members](std::size_t i) { return static_cast<T*>(members[i]); });
        }
    }
    // The end is read again after each member: a newcomer's join sets it to 0, which stops the
    // span right after the member whose step brought it (one test a member, not two).
    template <class T, bool Late, class MemberAt>
    static void runOver(SpanWalk& walk, MemberAt memberAt) {
        std::size_t i = walk.i;
        try {
            for (; i < walk.end; ++i) {
                T* component = memberAt(i);
                if (!component->awake_) continue;
                if constexpr (Late) {
                    component->T::onLateUpdate();
                } else {
                    component->T::onUpdate();
                }
            }
        } catch (...) {
            walk.i = i;
            throw;
        }
        walk.i = i;
    }
    static void anyUpdate(SpanWalk& walk);
    static void anyLateUpdate(SpanWalk& walk);
};

template <class T>
const ComponentSteps* stepsOf() {
    static_assert(std::is_base_of_v<Component, T>);
    static constexpr ComponentSteps steps{hasOwnUpdate<T> ? &StepCalls::update<T> : nullptr,
                                          hasOwnLateUpdate<T> ? &StepCalls::lateUpdate<T> : nullptr,
                                          sizeof(T)};
    return &steps;
}

// Steps through the vtable, for components whose type is not known.
const ComponentSteps* virtualSteps();

}  // namespace regolith
