// The movement steps shared by the digging and the carrying trucks: drive toward a point,
// test arrival at a check point, and turn toward a point. Functions of the values given (the
// last one applies the turn to a truck's body); each truck passes its own speed, arrival distance
// and turn speed.
#pragma once

#include "platform/math.h"
#include "vehicles/moving_body.h"

namespace regolith {

// position + (unit vector toward target) * speed * deltaTime; not shortened near the target,
// so a step may pass it. No move when the target is within 0.00001.
Vec3 driveStep(Vec3 position, Vec3 target, float speed, float deltaTime);

// True when position is strictly closer than arrivalDistance to checkPoint.
bool hasArrived(Vec3 position, Vec3 checkPoint, float arrivalDistance);

struct TurnResult {
    Vec3 direction;  // unit vector toward the target, or zero when on it
    Quat goal;       // the look rotation along direction, up +Y
    Quat rotation;   // the truck's new rotation
};

// Turns a turnSpeed * deltaTime fraction (clamped to 0..1) of the way from currentRotation to
// the look rotation toward target.
TurnResult turnStep(Vec3 position, Quat currentRotation, Vec3 target, float turnSpeed,
                    float deltaTime);

// The turn step as both truck kinds take it: turns the truck's body and stores the direction and
// the look rotation it turns toward. On the target itself there is no direction to look along:
// the truck keeps facing the way it faces, and that is the goal it stores.
void turnBodyToward(MovingBody body, Vec3 target, float turnSpeed, float deltaTime, Vec3& direction,
                    Quat& goal);

}  // namespace regolith
