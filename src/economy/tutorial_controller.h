// TutorialController, the first-run guide: while no car has been rented ("truckCount" 0 or
// missing) it shows the rent-a-car pointer from 3 s to 8 s after the game scene starts, then the
// touch hint for the boost from 12 s to 14 s. Listens to nothing but a pointer event of the rent
// button (bound in the scene). Raises nothing. The score panel hides the same rent guide when a
// car is rented, so a rent while it shows ends it early.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/scene_object.h"

namespace regolith {

class Registry;

class TutorialController : public Component {
  public:
    void OnclickRentCar();

    void onCreate() override;

  private:
    friend void registerEconomy(Registry&);

    Routine TurnOffrencarGuide();

    Ref<SceneObject> rentCarGuide;
    Ref<SceneObject> rentcarGuideBackground;
    Ref<SceneObject> accelerateGuide;
    int index = 0;
};

}  // namespace regolith
