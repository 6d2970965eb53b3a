// The components one frame step (per-frame or late) visits: the awake components of the types
// that have the step, in creation order, walked in spans of one type. A component joins when it
// wakes (its first frame done, or re-activated after it) and is dropped lazily once asleep, so a
// frame costs nothing for inactive, not yet started or step-less components. One joining during
// the walk of its own schedule is taken in at once: visited this frame if its place is still
// ahead of the walk, as in a plain walk over every component in creation order.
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
    // Some member fell asleep (or was destroyed): it is dropped before the next walk.
    void memberLeft() { stale_ = true; }
    // Drops the members that are asleep now, before they are freed.
    void dropAsleep();
    void clear();
    // Runs the step of every member in order; a step that throws is reported and the walk goes on.
    void walk(Engine& engine, const char* stepName);

    std::size_t memberCount() const { return members_.size() + joining_.size(); }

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
    void rebuildSpans();
    std::size_t takeInDuringWalk();

    Kind kind_;
    std::vector<Component*> members_;  // in creation order
    std::vector<Component*> joining_;
    std::vector<Span> spans_;
    SpanWalk walk_;
    bool walking_ = false;
    bool stale_ = false;
};

}  // namespace regolith
