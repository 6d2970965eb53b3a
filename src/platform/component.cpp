/*
 * Supplies the parts of a component that depend on its pool, type or engine: finding the engine
 * and the step functions, and starting and stopping routines through the engine.
 */
#include "platform/component.h"

#include "platform/component_pool.h"
#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

namespace regolith {

static_assert(sizeof(Component) <= 56, "a component with a few fields fits one cache line");

Engine& Component::heapEngine() const {
    return object_->engine();
}

const ComponentSteps* Component::steps() const {
    if (pool_) return pool_->steps;
    // These steps cast each member to the type's exact C++ class, so an object of any other class
    // gets null.
    return type_ && type_->cppType == typeid(*this) ? type_->steps : nullptr;
}

ComponentPool* Component::ownerPool() const {
    // ComponentPool::make stores the pool itself in pool_, so the downcast holds; null stays null.
    return static_cast<ComponentPool*>(pool_);
}

Component::~Component() {
    Liveness::release(life_);
}

// Reached when a type has no override, or when an override calls it; both set the flag.
void Component::onUpdate() {
    skipsUpdate_ = true;
}

void Component::onLateUpdate() {
    skipsLateUpdate_ = true;
}

const std::string& Component::typeName() const {
    static const std::string unregistered = "Component";
    return type_ ? type_->name : unregistered;
}

RoutineHandle Component::startRoutine(Routine routine) {
    // Deactivation is what stops routines: one started on an inactive object would outlive it.
    if (!object_->activeInHierarchy()) {
        engine().reportFailure(this, "startRoutine",
                               "its object is inactive; start routines once it is active");
        return {};
    }
    return engine().routines().start(*this, std::move(routine));
}

void Component::stopRoutines() {
    engine().routines().stopAll(*this);
}

}  // namespace regolith
