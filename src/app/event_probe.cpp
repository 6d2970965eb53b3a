/*
 * Writes the touches, contacts and presses that reach its object to the engine's log as plain
 * text, so that a run's input can be read back from there.
 */
#include "app/event_probe.h"

#include <cmath>

#include "app/touch_phase_name.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

namespace regolith {

namespace {

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
std::string whole(float value) {
    return std::to_string(static_cast<long>(std::lround(value)));
}

}  // namespace

void EventProbe::onUpdate() {
    // A touch gets a new line in every update that still lists it, with its position before its
    // movement.
    for (const Touch& touch : engine().touches())
        engine().log().line("touch " + std::to_string(touch.fingerId) + " " +
                            touchPhaseName(touch.phase) + " " + whole(touch.position.x) + " " +
                            whole(touch.position.y) + " " + whole(touch.deltaPosition.x) + " " +
                            whole(touch.deltaPosition.y));
}

void EventProbe::onContactBegin(SceneObject& other) {
    engine().log().line("contact begin " + object().name() + " " + other.name());
}

void EventProbe::onContactEnd(SceneObject& other) {
    engine().log().line("contact end " + object().name() + " " + other.name());
}

void EventProbe::Pressed() {
    // Counted before the line is written, so the first press reads 1.
    ++presses_;
    engine().log().line("probe pressed " + std::to_string(presses_));
}

}  // namespace regolith
