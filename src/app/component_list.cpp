#include "app/component_list.h"

#include <algorithm>
#include <vector>

#include "platform/registry.h"

namespace regolith {

void listComponentTypes(const Registry& registry, std::ostream& out) {
    std::vector<const ComponentType*> types;
    for (const ComponentType& type : registry.types()) types.push_back(&type);
    std::sort(types.begin(), types.end(),
              [](const auto* a, const auto* b) { return a->name < b->name; });
    for (const ComponentType* type : types) {
        out << type->name << "\n";
        // A fresh component shows the defaults; it is never attached, so it runs no step.
        auto sample = type->create();
        for (const FieldInfo& field : type->fields)
            out << "  " << field.name << " = " << field.write(*sample).dump() << "\n";
        for (const OperationInfo& operation : type->operations)
            out << "  " << operation.name << "()\n";
    }
}

}  // namespace regolith
