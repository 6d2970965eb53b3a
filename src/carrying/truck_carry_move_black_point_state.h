// The carrying truck's leg from the quarry to the building site. Unless already tied to a
// building, it ties the truck to the building under construction: its white and black routes, its
// green point and the next unloading spot, the building itself, and aims the truck's brick pool at
// it. Every trip is counted toward the building's need of loads, and the tie ends when the building
// has counted enough. Then it drives the black route, handing over at its last point.
// Listens to the tied building's EnablingBricks::OnCountTruckIsFull; raises nothing.
#pragma once

#include "carrying/truck_carry_abstract_state.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class CarryChildPoint;
class EnablingBricks;
class GetChildBricksPosition;

class TruckCarryMoveBlackPointState : public TruckCarryAbstractState {
  public:
    void EnterState(TruckCarryStateManager& stateManager) override;
    void UpdateState(TruckCarryStateManager& stateManager) override;
    void ExitsState(TruckCarryStateManager& stateManager) override;

    const Ref<regolith::GetChildBricksPosition>& GetChildBrickPosition() const {
        return getChildBrickPosition;
    }
    const Ref<SceneObject>& CurrentWhiteWaaayPoint() const { return currentWhiteWayPoint; }
    const Ref<SceneObject>& CurrentGreenPointChild() const { return currentGreenPointChild; }

    Ref<SceneObject> currentWayPoint;       // the black route of the tied building
    Ref<SceneObject> currentChild;          // the target on it
    Ref<SceneObject> currentBuildingBrick;  // the building received at the last choice
    Quat rotationGoal{1, 0, 0, 0};
    Vec3 directionWayPoints{0, 0, 0};
    float rotateSpeed = 10;
    int childCount = 0;
    bool isChoosedBlackPoint = false;
    Ref<EnablingBricks> enablingBricks;
    Ref<regolith::GetChildBricksPosition> getChildBrickPosition;
    Ref<CarryChildPoint> childPoint;
    Ref<SceneObject> currentGreenPoint;
    Ref<SceneObject> currentGreenPointChild;  // the unloading spot this truck took
    Ref<SceneObject> currentWhiteWayPoint;

  private:
    void TruckCarryChooseGreenPointState_OnEnablingFinished();
    bool choose(TruckCarryStateManager& stateManager);
};

}  // namespace regolith
