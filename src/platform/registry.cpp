/*
 * Searches the registration tables in the order they were filled: of two entries with one name the
 * first wins, and a miss gives null rather than an error.
 */
#include "platform/registry.h"

#include "platform/same_name.h"

namespace regolith {

const FieldInfo* ComponentType::field(std::string_view fieldName) const {
    for (const auto& each : fields)
        if (sameName(each.name, fieldName)) return &each;
    return nullptr;
}

const OperationInfo* ComponentType::operation(std::string_view operationName) const {
    for (const auto& each : operations)
        if (each.name == operationName) return &each;
    return nullptr;
}

const ComponentType* Registry::find(std::string_view name) const {
    for (const auto& type : types_)
        if (type.name == name) return &type;
    return nullptr;
}

// Matches the exact type only: a base or derived class does not stand in for it.
const ComponentType* Registry::findByCppType(const std::type_info& type) const {
    for (const auto& each : types_)
        if (each.cppType == type) return &each;
    return nullptr;
}

// Resets run in the order they were registered.
void Registry::resetStatics() const {
    for (const auto& reset : resets_) reset();
}

}  // namespace regolith
