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
    // Taken events are dropped once they are half the list, so a backlog cannot grow it for good.
    if (2 * next_ >= waiting_.size()) {
        waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(next_));
        next_ = 0;
    }
    waiting_.insert(waiting_.end(), events.begin(), events.end());
}

void InputPacer::take(std::vector<render::InputEvent>& out) {
    out.clear();
    // Fingers seen this frame: pressed or released (no more of them), or moved (no press or
    // release behind the move).
    changed_.clear();
    moved_.clear();
    const auto seen = [](const std::vector<int>& fingers, int finger) {
        return std::find(fingers.begin(), fingers.end(), finger) != fingers.end();
    };
    for (; next_ < waiting_.size(); ++next_) {
        const render::InputEvent& event = waiting_[next_];
        if (isPointer(event)) {
            const bool isMove = event.kind == render::InputKind::PointerMove;
            if (seen(changed_, event.finger)) break;
            if (!isMove && seen(moved_, event.finger)) break;
            (isMove ? moved_ : changed_).push_back(event.finger);
        }
        out.push_back(event);
    }
}

}  // namespace regolith
