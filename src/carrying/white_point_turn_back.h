// The white routes, one per building in building order, each from its building back to the
// quarry; hands out the route of the building under construction (see BuildingRouteHolder).
// Listens to nothing; raises nothing.
#pragma once

#include "carrying/building_route_holder.h"

namespace regolith {

class WhitePointTurnBack : public BuildingRouteHolder {};

}  // namespace regolith
