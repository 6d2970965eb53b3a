// The carrying truck's way back: the white route chosen with its black route, from the building
// to the quarry, handing over to the loading state at its last point. On entry it asks the city
// for the building under construction, which keeps that building shown.
// Listens to nothing; raises nothing.
#pragma once

#include "carrying/truck_carry_abstract_state.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class CarryChildPoint;

class TruckCarryMoveFromWhitePointState : public TruckCarryAbstractState {
  public:
    void EnterState(TruckCarryStateManager& stateManager) override;
    void UpdateState(TruckCarryStateManager& stateManager) override;
    void ExitsState(TruckCarryStateManager& stateManager) override;

    Ref<SceneObject> currentWayPoint;       // the white route
    Ref<SceneObject> currentChild;          // the target on it
    Ref<SceneObject> currentBuildingBrick;  // the building received at the previous entry
    Quat rotationGoal{1, 0, 0, 0};
    Vec3 directionWayPoints{0, 0, 0};
    float rotateSpeed = 10;
    int childCount = 0;
    TruckCarryStateManager* stateManager = nullptr;
    Ref<CarryChildPoint> childPoint;
};

}  // namespace regolith
