// Drive, arrival and turn steps of the trucks.
#include "vehicles/truck_movement.h"

#include <glm/geometric.hpp>

namespace regolith {
namespace {

// At or below this length an offset counts as zero, which keeps directionToward from dividing by
// zero.
constexpr float kMinimumDirectionLength = 0.00001f;

Vec3 directionToward(Vec3 position, Vec3 target) {
    Vec3 offset = target - position;
    float length = glm::length(offset);
    return length > kMinimumDirectionLength ? offset / length : Vec3{0, 0, 0};
}

}  // namespace

// With the target 1 away, speed 10 and deltaTime 0.2, the step is 2 and ends 1 beyond it.
Vec3 driveStep(Vec3 position, Vec3 target, float speed, float deltaTime) {
    return position + directionToward(position, target) * speed * deltaTime;
}

bool hasArrived(Vec3 position, Vec3 checkPoint, float arrivalDistance) {
    return distance(position, checkPoint) < arrivalDistance;
}

// With turnSpeed 5 and deltaTime 0.02, a call covers a tenth of the remaining turn, so the turning
// slows toward the goal.
TurnResult turnStep(Vec3 position, Quat currentRotation, Vec3 target, float turnSpeed,
                    float deltaTime) {
    Vec3 direction = directionToward(position, target);
    Quat goal = lookRotation(direction, {0, 1, 0});
    return {direction, goal, slerpClamped(currentRotation, goal, turnSpeed * deltaTime)};
}

void turnBodyToward(MovingBody body, Vec3 target, float turnSpeed, float deltaTime, Vec3& direction,
                    Quat& goal) {
    const Quat facing = body.rotation();
    const TurnResult turn = turnStep(body.position(), facing, target, turnSpeed, deltaTime);
    direction = turn.direction;
    // The exact comparison works because directionToward returns literal zeros; turn.goal was then
    // built from a zero direction and must not be used.
    if (direction == Vec3(0, 0, 0)) {
        goal = facing;
        return;
    }
    goal = turn.goal;
    body.setRotation(turn.rotation);
}

}  // namespace regolith
