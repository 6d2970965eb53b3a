/*
 * Ties the names used in scene files to private members of two components, which it can reach
 * because each declares registerDemo a friend.
 */
#include "app/demo_registration.h"

#include "app/demo_beacon.h"
#include "app/event_probe.h"
#include "platform/registry.h"

namespace regolith {

void registerDemo(Registry& registry) {
    // A negative degreesPerSecond is allowed and turns the other way.
    registry.component<DemoBeacon>("DemoBeacon")
        .field("radius", &DemoBeacon::radius_, FieldLimits::atLeast(0))
        .field("degreesPerSecond", &DemoBeacon::degreesPerSecond_)
        .field("pulses", &DemoBeacon::pulses_);
    registry.component<EventProbe>("EventProbe")
        .field("presses", &EventProbe::presses_)
        .operation("Pressed", &EventProbe::Pressed);
}

}  // namespace regolith
