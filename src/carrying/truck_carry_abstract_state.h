// A state of a carrying truck's state machine: a plain object owned by the truck's
// TruckCarryStateManager, entered and exited through its SwitchState and stepped once a frame
// while current. Also the movement steps every moving state uses (drive toward a target, arrival
// test at a check point, turn toward a target), with the manager's speed and arrival distance.
// Listens to nothing itself; raises nothing.
#pragma once

#include "platform/liveness.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace regolith {

class CarryChildPoint;
class SceneObject;
class TruckCarryStateManager;

class TruckCarryAbstractState {
  public:
    virtual ~TruckCarryAbstractState() = default;
    virtual void EnterState(TruckCarryStateManager& stateManager) = 0;
    virtual void UpdateState(TruckCarryStateManager& stateManager) = 0;
    virtual void ExitsState(TruckCarryStateManager& stateManager) = 0;

    // A state lives exactly as long as its truck: events the state subscribes to skip it once the
    // truck is gone.
    LifeId lifeId() const;
    void bindOwner(const TruckCarryStateManager& owner) { owner_ = &owner; }

  protected:
    static void driveToward(TruckCarryStateManager& truck, const SceneObject& target);
    static bool hasArrivedAt(const TruckCarryStateManager& truck, const SceneObject& checkPoint);
    // Stores the direction and the look rotation it turns toward. On the target itself there is
    // no direction to look along, and the truck keeps facing the way it faces.
    static void turnToward(TruckCarryStateManager& truck, const SceneObject& target,
                           float rotateSpeed, Vec3& direction, Quat& goal);

    // One frame along a black or white route: drive toward the target and test arrival at it; on
    // arrival take the route's next point, unless the target is the route's last point (place
    // childCount - 1 or beyond): then return true, and the caller switches with no turn step.
    // Otherwise turn toward the target as it now stands and return false.
    struct RouteLeg {
        const Ref<CarryChildPoint>& route;
        Ref<SceneObject>& target;
        int childCount;
        float rotateSpeed;
        Vec3& direction;
        Quat& goal;
    };
    static bool reachedRouteEnd(TruckCarryStateManager& truck, const RouteLeg& leg);

  private:
    const TruckCarryStateManager* owner_ = nullptr;
};

}  // namespace regolith
