#include "app/demo_registration.h"

#include "app/demo_beacon.h"
#include "app/touch_probe.h"
#include "platform/registry.h"

namespace regolith {

void registerDemo(Registry& registry) {
    registry.component<DemoBeacon>("DemoBeacon")
        .field("radius", &DemoBeacon::radius_, FieldLimits::atLeast(0))
        .field("degreesPerSecond", &DemoBeacon::degreesPerSecond_)
        .field("pulses", &DemoBeacon::pulses_);
    registry.component<TouchProbe>("TouchProbe")
        .field("presses", &TouchProbe::presses_)
        .operation("Pressed", &TouchProbe::Pressed);
}

}  // namespace regolith
