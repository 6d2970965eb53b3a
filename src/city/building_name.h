// BuildingName: what the player calls a building of the city ("Greenhouse 2"), shown when it is
// finished. Generated with the building. Listens to nothing, raises nothing.
#pragma once

#include <string>

#include "platform/component.h"

namespace regolith {

class BuildingName : public Component {
  public:
    std::string title;
};

}  // namespace regolith
