/*
 * Looks up values in the running engine by name, going from object path to component type to
 * registered field. Nothing found is an ordinary result, not an error: it comes back as a null
 * pointer, null JSON, an empty list or NaN, depending on the call. The numeric calls build on the
 * JSON ones.
 */
#include "app/scene_reader.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/engine.h"
#include "platform/registry.h"

namespace regolith {

namespace {

// NaN compares unequal to everything, itself included, so callers must test with std::isnan.
constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

double asNumber(const nlohmann::json& value) {
    return value.is_number() ? value.get<double>() : kNoNumber;
}

}  // namespace

SceneObject* SceneReader::find(std::string_view path) const {
    return engine_.hasScene() ? engine_.scene().find(path) : nullptr;
}

// If a component of the type lacks the field, the search goes on to the object's later components.
nlohmann::json SceneReader::field(const SceneObject* object, std::string_view type,
                                  std::string_view name) const {
    if (!object) return nullptr;
    for (const auto& component : object->components()) {
        const ComponentType* componentType = component->type();
        if (!componentType || componentType->name != type) continue;
        if (const FieldInfo* info = componentType->field(name)) return info->write(*component);
    }
    return nullptr;
}

nlohmann::json SceneReader::field(std::string_view path, std::string_view type,
                                  std::string_view name) const {
    return field(find(path), type, name);
}

// A missing field and one that holds text or a bool both give NaN.
double SceneReader::number(std::string_view path, std::string_view type,
                           std::string_view name) const {
    return asNumber(field(path, type, name));
}

double SceneReader::staticNumber(std::string_view name) const {
    for (const StaticField& each : engine_.registry().statics())
        if (each.name == name) return asNumber(each.read());
    return kNoNumber;
}

std::vector<SceneObject*> SceneReader::objectsWith(std::string_view type) const {
    std::vector<SceneObject*> found;
    if (!engine_.hasScene()) return found;
    for (const auto& object : engine_.scene().objects()) {
        if (object->isTemplate()) continue;
        for (const auto& component : object->components())
            if (component->type() && component->type()->name == type) {
                found.push_back(object);
                // Lists an object once even if it holds two such components.
                break;
            }
    }
    return found;
}

// Searches depth first. A label on the object itself settles the answer, even as NaN; a child that
// yields NaN is passed over for the next.
double SceneReader::labelNumber(const SceneObject* object) const {
    if (!object) return kNoNumber;
    nlohmann::json text = field(object, "UiLabel", "text");
    if (text.is_string()) {
        const std::string shown = text.get<std::string>();
        char* end = nullptr;
        double value = std::strtod(shown.c_str(), &end);
        // strtod reads a leading number and ignores the rest, so "12 / 30" gives 12. An end still
        // at the start means no number was read, which the returned 0 alone could not tell.
        return end == shown.c_str() ? kNoNumber : value;
    }
    for (const SceneObject* child : object->children())
        if (double value = labelNumber(child); !std::isnan(value)) return value;
    return kNoNumber;
}

}  // namespace regolith
