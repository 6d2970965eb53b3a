#include "app/input_pacer.h"

#include <algorithm>

namespace regolith {

namespace {

bool isPointer(const render::InputEvent& event) {
    return event.kind == render::InputKind::PointerDown ||
           event.kind == render::InputKind::PointerMove ||
           event.kind == render::InputKind::PointerUp;
}

}  // namespace

void InputPacer::push(const std::vector<render::InputEvent>& events) {
    waiting_.insert(waiting_.end(), events.begin(), events.end());
}

void InputPacer::take(std::vector<render::InputEvent>& out) {
    out.clear();
    // Fingers seen this frame: pressed or released (no more of them), or moved (no press or
    // release behind the move).
    std::vector<int> changed, moved;
    const auto seen = [](const std::vector<int>& fingers, int finger) {
        return std::find(fingers.begin(), fingers.end(), finger) != fingers.end();
    };
    while (!waiting_.empty()) {
        const render::InputEvent& event = waiting_.front();
        if (isPointer(event)) {
            const bool isMove = event.kind == render::InputKind::PointerMove;
            if (seen(changed, event.finger)) break;
            if (!isMove && seen(moved, event.finger)) break;
            (isMove ? moved : changed).push_back(event.finger);
        }
        out.push_back(event);
        waiting_.pop_front();
    }
}

}  // namespace regolith
