// A state of the digging truck's state machine: a plain object owned by TruckDigStateManager,
// entered through its SwitchState and stepped once a frame while active. Also the movement steps
// the states share (drive, arrival test, turn), on the truck's object with the manager's speed
// and arrival distance. Listens to nothing; raises nothing.
#pragma once

#include "platform/math.h"

namespace regolith {

class SceneObject;
class TruckDigStateManager;

class TruckDigBaseState {
  public:
    virtual ~TruckDigBaseState() = default;
    virtual void UpdateState(TruckDigStateManager& truckDigStateManager) = 0;
    virtual void EnterState(TruckDigStateManager& truckDigStateManager) = 0;

  protected:
    static void driveToward(TruckDigStateManager& truck, const SceneObject& target);
    static bool hasArrivedAt(const TruckDigStateManager& truck, const SceneObject& target);
    // Stores the direction and the look rotation it turns toward. On the target itself there is
    // no direction to look along, and the truck keeps facing the way it faces.
    static void turnToward(TruckDigStateManager& truck, const SceneObject& target,
                           float rotateSpeed, Vec3& direction, Quat& goal);
};

}  // namespace regolith
