// A registered component type: its name in scene files, how to make one, its fields (read from
// scene files, shown in dumps, copied by clones) and its bindable operations.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

namespace regolith {

class Component;
class LoadContext;
class SceneValue;
struct CloneMap;
struct ComponentSteps;
struct ComponentStorage;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const SceneValue&, LoadContext&)> read;
    std::function<nlohmann::json(const Component&)> write;
    std::function<void(Component&, const Component&, const CloneMap&)> copy;
};

struct OperationInfo {
    std::string name;
    std::function<void(Component&)> invoke;
};

struct ComponentType {
    std::string name;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    const ComponentSteps* steps =
        nullptr;  // its per-frame and late steps, as the C++ type has them
    const ComponentStorage* storage = nullptr;  // its pool in a scene; null: made by create

    const FieldInfo* field(std::string_view fieldName) const;
    const OperationInfo* operation(std::string_view operationName) const;
};

}  // namespace regolith
