// The carrying subsystem's registration table: component types and fields, the load checks of its
// routes and trucks. Also registers the trucks' brick pool and flying bricks, which live in city/.
#pragma once

namespace regolith {

class Registry;

void registerCarrying(Registry& registry);

}  // namespace regolith
