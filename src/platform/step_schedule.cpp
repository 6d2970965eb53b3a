#include "platform/step_schedule.h"

#include <algorithm>
#include <exception>

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace regolith {

void StepCalls::anyUpdate(SpanWalk& walk) {
    for (; walk.i < walk.end; ++walk.i) {
        Component* component = walk.members[walk.i];
        if (!component->awake_) continue;
        component->onUpdate();
        walk.dropSome |= component->skipsUpdate_;
    }
}

void StepCalls::anyLateUpdate(SpanWalk& walk) {
    for (; walk.i < walk.end; ++walk.i) {
        Component* component = walk.members[walk.i];
        if (!component->awake_) continue;
        component->onLateUpdate();
        walk.dropSome |= component->skipsLateUpdate_;
    }
}

const ComponentSteps* virtualSteps() {
    static constexpr ComponentSteps steps{&StepCalls::anyUpdate, &StepCalls::anyLateUpdate};
    return &steps;
}

const ComponentSteps* StepSchedule::stepsFor(const Component& component) {
    const ComponentSteps* steps = component.steps();
    return steps ? steps : virtualSteps();
}

SpanStep StepSchedule::stepIn(const ComponentSteps& steps) const {
    return kind_ == Update ? steps.update : steps.lateUpdate;
}

// A component called through the vtable whose base step ran has no such step after all.
bool StepSchedule::keeps(const Component& component) const {
    return component.awake_ &&
           !(kind_ == Update ? component.skipsUpdate_ : component.skipsLateUpdate_);
}

void StepSchedule::join(Component& component) {
    if (component.inSchedule_[kind_]) {
        // Asleep in its place: awake again where it stood.
        if (asleep_ > 0) --asleep_;
        return;
    }
    if (!stepIn(*stepsFor(component)) || !keeps(component)) return;
    component.inSchedule_[kind_] = true;
    joining_.push_back(&component);
    if (walking_) {
        walk_.interrupted = true;
        walk_.end = 0;
    }
}

void StepSchedule::clear() {
    for (Component* component : members_) component->inSchedule_[kind_] = false;
    for (Component* component : joining_) component->inSchedule_[kind_] = false;
    members_.clear();
    joining_.clear();
    spans_.clear();
    asleep_ = 0;
    stale_ = false;
}

void StepSchedule::dropAsleep() {
    auto asleep = [this](Component* component) {
        if (keeps(*component) && !component->object().destroyed()) return false;
        component->inSchedule_[kind_] = false;
        return true;
    };
    std::erase_if(members_, asleep);
    std::erase_if(joining_, asleep);
    asleep_ = 0;
    stale_ = false;
    rebuildSpans();
}

void StepSchedule::dropDestroyed() {
    auto destroyed = [this](Component* component) {
        if (!component->object().destroyed()) return false;
        component->inSchedule_[kind_] = false;
        if (!component->awake_ && asleep_ > 0) --asleep_;
        return true;
    };
    const std::size_t before = members_.size();
    std::erase_if(members_, destroyed);
    std::erase_if(joining_, destroyed);
    if (members_.size() != before) rebuildSpans();
}

// Dropping the asleep costs a pass over the list and the rebuild of its spans, and those that
// wake again later must be merged back: done only once they are a quarter of the members.
void StepSchedule::settle() {
    if (stale_ || (asleep_ > kDenseRun && asleep_ * 4 > members_.size())) dropAsleep();
    if (!joining_.empty()) mergeJoining();
}

// Joiners go in at their place in creation order: a backward merge in the members' own storage,
// or, when every one of them comes after the last member, an append. Only the spans from the
// first place that changed are made again.
void StepSchedule::mergeJoining() {
    std::erase_if(joining_, [this](Component* component) {
        if (keeps(*component)) return false;
        component->inSchedule_[kind_] = false;
        return true;
    });
    if (joining_.empty()) return;
    auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    std::sort(joining_.begin(), joining_.end(), byOrder);
    std::size_t from = members_.size();
    std::size_t join = joining_.size();
    members_.resize(from + join);
    std::size_t to = members_.size();
    while (join > 0) {
        if (from > 0 && byOrder(joining_[join - 1], members_[from - 1])) {
            members_[--to] = members_[--from];
        } else {
            members_[--to] = joining_[--join];
        }
    }
    joining_.clear();
    // Never more spans than members: room for them grows with the members, not in a walk.
    if (spans_.capacity() < members_.size()) spans_.reserve(members_.capacity());
    rebuildSpans(to);
}

// Spans are made left to right, each decided by what lies from its start on: those that end
// before `from` stand as they were, and the first that does not is made again from its start.
void StepSchedule::rebuildSpans(std::size_t from) {
    while (!spans_.empty() && spans_.back().end > from) spans_.pop_back();
    const std::size_t start = spans_.empty() ? 0 : spans_.back().end;
    // Neighbours are mostly of one type, and so of one pool: its steps are looked up once a run.
    const ComponentPoolShared* lastPool = nullptr;
    const ComponentSteps* lastSteps = nullptr;
    auto stepsAt = [&](std::size_t i) {
        const Component& member = *members_[i];
        if (!member.pool_ || member.pool_ != lastPool) {
            lastPool = member.pool_;
            lastSteps = stepsFor(member);
        }
        return lastSteps;
    };
    for (std::size_t i = start; i < members_.size();) {
        const ComponentSteps* steps = stepsAt(i);
        const SpanStep step = stepIn(*steps);
        // The run of members that lie side by side from here, as a block of a pool holds them.
        std::size_t end = i + 1;
        while (end < members_.size() && steps->size != 0 &&
               reinterpret_cast<const std::byte*>(members_[end]) ==
                   reinterpret_cast<const std::byte*>(members_[end - 1]) + steps->size &&
               stepIn(*stepsAt(end)) == step)
            ++end;
        if (end - i >= kDenseRun) {
            spans_.push_back({i, end, step, true});
        } else if (!spans_.empty() && !spans_.back().dense && spans_.back().step == step) {
            spans_.back().end = end;
        } else {
            spans_.push_back({i, end, step, false});
        }
        i = end;
    }
}

// Takes in the components that joined while walking; returns the span to go on with. Everything
// up to the last member passed is behind the walk, whatever joined there waits for the next frame.
std::size_t StepSchedule::takeInDuringWalk() {
    walk_.interrupted = false;
    const bool passedSome = walk_.i > 0;
    const std::uint64_t passed = passedSome ? members_[walk_.i - 1]->order_ : 0;
    mergeJoining();
    walk_.members = members_.data();
    walk_.i = passedSome ? static_cast<std::size_t>(
                               std::upper_bound(members_.begin(), members_.end(), passed,
                                                [](std::uint64_t order, const Component* c) {
                                                    return order < c->order_;
                                                }) -
                               members_.begin())
                         : 0;
    return static_cast<std::size_t>(
        std::partition_point(spans_.begin(), spans_.end(),
                             [this](const Span& span) { return span.end <= walk_.i; }) -
        spans_.begin());
}

void StepSchedule::walk(Engine& engine, const char* stepName) {
    settle();
    walking_ = true;
    walk_ = SpanWalk{members_.data()};
    std::size_t span = 0;
    // One try around the walk, not one per component (this is the hot loop of a frame); a failure
    // is reported and the walk goes on after the component that threw.
    for (;;) {
        try {
            for (;;) {
                if (walk_.interrupted) span = takeInDuringWalk();
                if (span >= spans_.size()) break;
                const Span& current = spans_[span];
                walk_.i = std::max(walk_.i, current.begin);
                walk_.end = current.end;
                walk_.first = current.begin;
                walk_.dense = current.dense;
                current.step(walk_);
                if (!walk_.interrupted) ++span;
            }
            break;
        } catch (const std::exception& error) {
            engine.reportFailure(members_[walk_.i], stepName, error.what());
        } catch (...) {
            engine.reportFailure(members_[walk_.i], stepName, "unknown exception");
        }
        ++walk_.i;
    }
    walking_ = false;
    if (walk_.dropSome) stale_ = true;
}

}  // namespace regolith
