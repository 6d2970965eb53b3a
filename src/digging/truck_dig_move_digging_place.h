// The digging truck's approach: drives the dig approach route point by point and hands over to
// the first digging state once the last approach point has become its target.
// Listens to nothing; raises nothing.
#pragma once

#include "digging/truck_dig_base_state.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class DigFirstChildPoint;

class TruckDigMoveDiggingPlace : public TruckDigBaseState {
  public:
    void UpdateState(TruckDigStateManager& truckDigStateManager) override;
    void EnterState(TruckDigStateManager& truckDigStateManager) override;

    Ref<DigFirstChildPoint> digrstChild;
    float rotateSpeed = 10;
    Ref<SceneObject> currentWayPoint;
    Ref<SceneObject> currentChildPoint;
    Quat rotationGoal{1, 0, 0, 0};
    Vec3 directionWayPoints{0, 0, 0};
};

}  // namespace regolith
