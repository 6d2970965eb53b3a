// The city's registration table: progress, green points, building assembly and the city objects,
// with their fields and operations, the shared index event, and the checks a scene's city passes.
#pragma once

namespace regolith {

class Registry;

void registerCity(Registry& registry);

}  // namespace regolith
