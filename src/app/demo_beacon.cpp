/*
 * Moves its object along a circle at height 0.5, while a routine started in onStart logs the angle
 * that onUpdate advances.
 */
#include "app/demo_beacon.h"

#include <cmath>

#include "platform/engine.h"

namespace regolith {

void DemoBeacon::onStart() {
    startRoutine(Pulse());
}

void DemoBeacon::onUpdate() {
    // Scaled by the frame's time: 90 degrees per second adds 1.5 in 1/60 s.
    angle_ += degreesPerSecond_ * engine().time().deltaTime;
    float radians = glm::radians(angle_);
    object().setPosition(Vec3(std::cos(radians) * radius_, 0.5f, std::sin(radians) * radius_));
}

Routine DemoBeacon::Pulse() {
    for (;;) {
        co_await WaitForSeconds{1.0};
        ++pulses_;
        // angle_ is never wrapped, so 450 is logged as 90.
        engine().log().line("beacon pulse " + std::to_string(pulses_) + " at angle " +
                            std::to_string(static_cast<int>(std::fmod(angle_, 360.0f))));
    }
}

}  // namespace regolith
