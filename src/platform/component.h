// Base of every game component. The engine calls the steps below at fixed moments of the frame
// (see docs/components.md); a component overrides the ones it needs and finds everything else
// through its scene object and the engine.
#pragma once

#include <cstdint>
#include <string>

#include "platform/liveness.h"
#include "platform/routine.h"

namespace regolith {

class ComponentPool;
class Engine;
struct ComponentSteps;

// What the components of one pool share (the pool's first part, component_pool.h): a component
// finds its engine and its steps there instead of keeping pointers of its own, which keeps the
// components that a frame walks small.
struct ComponentPoolShared {
    Engine* engine = nullptr;
    const ComponentSteps* steps = nullptr;  // the pool's C++ type's own
};
class SceneObject;
struct ComponentType;

class Component {
  public:
    // Inline, and without a liveness id: a scene load makes tens of thousands of components, and
    // nearly none is ever referred to (the id is taken when first asked for, lifeId()).
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Steps, in calling order:
    virtual void onCreate() {}    // once, when the object is first active (load, clone, activation)
    virtual void onEnable() {}    // each activation; right after onCreate the first time
    virtual void onStart() {}     // once, at the first frame after the first activation
    virtual void onUpdate();      // each frame, in creation order
    virtual void onLateUpdate();  // each frame, after every component's onUpdate
    virtual void onDisable() {}   // each deactivation, and before the object is destroyed
    virtual void onContactBegin(SceneObject& /*other*/) {}  // two contact volumes start to overlap
    virtual void onContactEnd(SceneObject& /*other*/) {}    // they stop overlapping
    virtual void onPause(bool /*paused*/) {}                // application paused or resumed
    virtual void onQuit() {}                                // application quits (before onDisable)

    SceneObject& object() const { return *object_; }
    // False only for a component made on its own, outside any scene (a type's sample of defaults).
    bool attached() const { return object_ != nullptr; }
    Engine& engine() const { return pool_ ? *pool_->engine : heapEngine(); }
    LifeId lifeId() const {
        if (life_.generation == 0) life_ = Liveness::acquire();
        return life_;
    }
    const ComponentType* type() const { return type_; }
    // Its slot in its pool: a walk of the pool (Scene::each) meets components in slot order.
    std::uint32_t poolSlot() const { return ownerSlot_; }
    const std::string& typeName() const;

    RoutineHandle startRoutine(Routine routine);
    void stopRoutines();

  private:
    friend class SceneObject;
    friend class Engine;
    friend class Registry;
    friend class StepSchedule;
    friend class ComponentPool;
    friend class ObjectsByComponentType;
    friend struct StepCalls;

    Engine& heapEngine() const;
    // Its type's own steps; null: the virtual steps.
    const ComponentSteps* steps() const;
    ComponentPool* ownerPool() const;

    // What a per-frame step reads comes first. 56 bytes in all, so that a component with a few
    // fields of its own fills one cache line.
    SceneObject* object_ = nullptr;
    ComponentPoolShared* pool_ = nullptr;  // null: owned on the heap (a component of no known type)
    bool awake_ = false;                   // active and started: the per-frame steps run
    bool inSchedule_[2] = {false, false};  // update, late update (StepSchedule::Kind)
    bool created_ : 1 = false;
    bool started_ : 1 = false;
    bool skipsUpdate_ : 1 = false;  // virtual onUpdate not overridden: dropped from its schedule
    bool skipsLateUpdate_ : 1 = false;
    std::uint32_t ownerSlot_ = 0;
    const ComponentType* type_ = nullptr;
    std::uint64_t order_ = 0;  // creation order, given when the engine adopts it
    // None until first asked for; a freed pool slot whose component never had one holds
    // kGoneLifeId until the slot is taken again (ComponentPool::destroy).
    mutable LifeId life_;
};

}  // namespace regolith
