#include "platform/component.h"

#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

namespace regolith {

Component::Component() : life_(Liveness::acquire()) {}

Component::~Component() {
    Liveness::release(life_);
}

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
