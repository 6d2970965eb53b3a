// The black routes, one per building in building order, each from the quarry to its building;
// hands out the route of the building under construction (see BuildingRouteHolder).
// Listens to nothing; raises nothing.
#pragma once

#include "carrying/building_route_holder.h"

namespace regolith {

class BlackFirstMovingPoints : public BuildingRouteHolder {};

}  // namespace regolith
