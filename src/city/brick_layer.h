// A site tool for previews and scenarios: lays bricks on the building under construction the way a
// truck's flying bricks do (ask for the green point, take the building, claim a place, show its
// brick at once), so that a building can be seen rising without any truck.
// Listens to LayBrick()/LayLoad() (bindable); raises nothing of its own.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace regolith {

class CityPointParent;
class Registry;

class BrickLayer : public Component {
  public:
    void LayBrick();
    void LayLoad();  // one truck load

  private:
    friend void registerCity(Registry&);

    Ref<CityPointParent> cityPointParent;
};

}  // namespace regolith
