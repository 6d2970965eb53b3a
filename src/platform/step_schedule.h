// The components one frame step (per-frame or late) visits: the awake components of the types
// that have the step, in creation order, walked in spans of one type. A component joins when it
// wakes (its first frame done, or re-activated after it). One that falls asleep keeps its place
// and is passed over, so that waking again is a flag, not a change of the list: the asleep are
// dropped only when they grow to a good part of the list, or when destroyed. A component new to
// the list goes in at its place; one made after every member (the usual case: made at run time)
// is added at the end, without walking the list. One joining during the walk of its own schedule
// is taken in at once: visited this frame if its place is still ahead of the walk, as in a plain
// walk over every component in creation order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component_steps.h"

namespace regolith {

class Engine;

class StepSchedule {
  public:
    enum Kind { Update = 0, LateUpdate = 1 };

    explicit StepSchedule(Kind kind) : kind_(kind) {}

    void join(Component& component);
    // A member fell asleep: it stays in its place, passed over, until it wakes or is dropped.
    void memberLeft() { ++asleep_; }
    // Drops the members that are asleep now.
    void dropAsleep();
    // Drops the members whose objects are destroyed, before they are freed.
    void dropDestroyed();
    void clear();
    // Runs the step of every member in order; a step that throws is reported and the walk goes on.
    void walk(Engine& engine, const char* stepName);

    // Members, awake or asleep in their places.
    std::size_t memberCount() const { return members_.size() + joining_.size(); }
    std::size_t asleepCount() const { return asleep_; }

  private:
    struct Span {
        std::size_t begin, end;
        SpanStep step;
        bool dense;  // its members lie side by side in one block of their pool
    };
    // Shorter runs side by side are walked through the list, with their neighbours of the type.
    static constexpr std::size_t kDenseRun = 8;

    static const ComponentSteps* stepsFor(const Component& component);
    SpanStep stepIn(const ComponentSteps& steps) const;
    bool keeps(const Component& component) const;
    void settle();
    void mergeJoining();
    void rebuildSpans(std::size_t from = 0);
    std::size_t takeInDuringWalk();

    Kind kind_;
    std::vector<Component*> members_;  // in creation order
    std::vector<Component*> joining_;
    std::vector<Span> spans_;
    std::size_t asleep_ = 0;  // members passed over until they wake
    SpanWalk walk_;
    bool walking_ = false;
    bool stale_ = false;
};

}  // namespace regolith
