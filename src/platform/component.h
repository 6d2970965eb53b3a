// Base of every game component. The engine calls the steps below at fixed moments of the frame
// (see docs/engine.md); a component overrides the ones it needs and finds everything else through
// its scene object and the engine.
#pragma once

#include <cstdint>
#include <string>

#include "platform/liveness.h"
#include "platform/routine.h"

namespace regolith {

class ComponentPool;
class Engine;
class SceneObject;
struct ComponentType;
struct ComponentSteps;

class Component {
  public:
    Component();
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
    Engine& engine() const { return *engine_; }
    LifeId lifeId() const { return life_; }
    const ComponentType* type() const { return type_; }
    const std::string& typeName() const;

    RoutineHandle startRoutine(Routine routine);
    void stopRoutines();

  private:
    friend class SceneObject;
    friend class Engine;
    friend class Registry;
    friend class StepSchedule;
    friend class ComponentPool;
    friend struct StepCalls;

    // What a per-frame step reads comes first, in the component's first cache line.
    SceneObject* object_ = nullptr;
    Engine* engine_ = nullptr;  // the object's, kept here because steps ask for it all the time
    bool awake_ = false;        // active and started: the per-frame steps run
    bool created_ = false;
    bool started_ = false;
    bool skipsUpdate_ = false;  // virtual onUpdate not overridden: dropped from its schedule
    bool skipsLateUpdate_ = false;
    bool inSchedule_[2] = {false, false};  // update, late update (StepSchedule::Kind)
    std::uint32_t ownerSlot_ = 0;
    ComponentPool* ownerPool_ = nullptr;  // null: owned on the heap (a component of no known type)
    const ComponentType* type_ = nullptr;
    const ComponentSteps* steps_ = nullptr;  // null: the virtual steps
    std::uint64_t order_ = 0;                // creation order, given when the engine adopts it
    LifeId life_;
};

}  // namespace regolith
