// A widget's pointer or click binding: an operation of a component, set in a scene file as
// "Object/Path:TypeName.Operation".
#pragma once

#include <string>

#include "platform/ref.h"

namespace regolith {

class Component;
struct OperationInfo;

struct Binding {
    Ref<Component> target;
    const OperationInfo* operation = nullptr;
    std::string text;

    bool bound() const { return operation && target; }
    void invoke() const;  // does nothing when unbound or when the target is gone
};

}  // namespace regolith
