// The camera subsystem's registration table: the touch camera's component type and its fields.
#pragma once

namespace regolith {

class Registry;

void registerCamera(Registry& registry);

}  // namespace regolith
