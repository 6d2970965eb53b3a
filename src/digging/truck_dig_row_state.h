// What both digging states do: drive the current place's rows point by point, take the next row
// at the end of each, and hand over to the following state at the end of the place's second-to-last
// row or later; entering asks GeneralDiggingParent for the place, which may move on a layer.
// Listens to nothing; raises nothing.
#pragma once

#include "digging/truck_dig_base_state.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class TruckDigRowState : public TruckDigBaseState {
  public:
    void UpdateState(TruckDigStateManager& truckDigStateManager) override;
    void EnterState(TruckDigStateManager& truckDigStateManager) override;

    Ref<SceneObject> generalParent;
    Ref<SceneObject> currentWayPoints;
    Ref<SceneObject> current;
    Vec3 directionWayPoints{0, 0, 0};
    Quat rotationGoal{1, 0, 0, 0};
    float rotateSpeed = 10;
    int childCount = 0;

  protected:
    virtual TruckDigBaseState& followingState(TruckDigStateManager& truckDigStateManager) = 0;

  private:
    void takeNextRow(TruckDigStateManager& truckDigStateManager);
    void takeNextPoint();
    bool placeHasRowsBeforeItsLast() const;
};

}  // namespace regolith
