// `regolith --components`: every registered component type with its fields, their defaults as a
// scene file would write them, and its bindable operations; the reference for writing scenes.
#pragma once

#include <ostream>

namespace regolith {

class Registry;

void listComponentTypes(const Registry& registry, std::ostream& out);

}  // namespace regolith
