// Owns every running routine of an engine: starts them, resumes those whose wait is over at the
// frame's routine step, and stops a component's routines when its object is deactivated.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/liveness.h"
#include "platform/routine.h"

namespace regolith {

class Component;

struct RoutineEntry {
    enum class Wait { None, NextFrame, Seconds, Routine };
    std::uint64_t id = 0;
    Routine::Handle handle;
    Component* owner = nullptr;
    LifeId ownerLife;
    RoutineScheduler* scheduler = nullptr;
    Wait wait = Wait::None;
    double wakeTime = 0;
    std::uint64_t suspendedFrame = 0;
    std::uint64_t awaited = 0;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

class RoutineScheduler {
  public:
    using FailureReport = std::function<void(Component* owner, const std::string& what)>;

    explicit RoutineScheduler(FailureReport report) : report_(std::move(report)) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Component& owner, Routine routine);
    void setClock(std::uint64_t frame, double realTime);
    void resumeDue();
    void stopAll(const Component& owner);
    void stopEverything();
    bool running(std::uint64_t id) const;
    std::size_t count() const;

    // Called by the awaitables from inside the running routine.
    void waitNextFrame(RoutineEntry& entry);
    void waitSeconds(RoutineEntry& entry, double seconds);
    void waitRoutine(RoutineEntry& entry, std::uint64_t awaited);

  private:
    void resume(RoutineEntry& entry);
    void finish(RoutineEntry& entry, bool completed);
    bool due(const RoutineEntry& entry) const;
    RoutineEntry* find(std::uint64_t id) const;

    FailureReport report_;
    std::vector<std::unique_ptr<RoutineEntry>> entries_;  // sorted by id
    std::vector<std::unique_ptr<RoutineEntry>> spare_;
    std::uint64_t nextId_ = 1;
    std::uint64_t frame_ = 0;
    double realTime_ = 0;
};

}  // namespace regolith
