/*
 * Runs each routine as a coroutine frame tied to a list entry. start() runs it to its first wait,
 * where the awaitable finds the entry through the promise and records what is awaited; resumeDue()
 * later resumes entries whose wait is over by the frame and time given to setClock(). Return,
 * exception and stop all end in finish(), which destroys the frame and releases waiting routines.
 * Finished entries stay listed until resumeDue() sweeps them into a spare list.
 */
#include "platform/routine_scheduler.h"

#include <algorithm>
#include <new>

#include "platform/component.h"

namespace regolith {

namespace {

// Frames up to kLargestKept bytes, in classes of kFrameClass bytes, each class a list linked
// through the freed frames themselves. Plain pointers: nothing to tear down at exit, when static
// events may still end routines. Under AddressSanitizer every frame goes to the heap, so that a
// use after free stays visible.
constexpr std::size_t kFrameClass = 64;
constexpr std::size_t kLargestKept = 2048;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepFrames = false;
#else
constexpr bool kKeepFrames = true;
#endif
#else
constexpr bool kKeepFrames = true;
#endif

struct FreeFrame {
    FreeFrame* next;
};
FreeFrame* freeFrames[kLargestKept / kFrameClass + 1] = {};

// Rounds up: 100 bytes give (100 + 63) / 64 = 2, a block of 128.
std::size_t frameClass(std::size_t size) {
    return (size + kFrameClass - 1) / kFrameClass;
}

RoutineEntry& entryOf(Routine::Handle waiter) {
    return *waiter.promise().entry;
}
}  // namespace

void* RoutineFrames::take(std::size_t size) {
    if (!kKeepFrames || size > kLargestKept) return ::operator new(size);
    const std::size_t which = frameClass(size);
    if (FreeFrame* frame = freeFrames[which]) {
        freeFrames[which] = frame->next;
        return frame;
    }
    // The whole class size, not just size, so that the block can later serve any frame of its
    // class.
    return ::operator new(which* kFrameClass);
}

void RoutineFrames::give(void* frame, std::size_t size) noexcept {
    if (!kKeepFrames || size > kLargestKept) {
        ::operator delete(frame);
        return;
    }
    const std::size_t which = frameClass(size);
    // The old head becomes the new link before the head is replaced. size must match the one given
    // to take(), which chose the class.
    freeFrames[which] = new (frame) FreeFrame{freeFrames[which]};
}

bool RoutineHandle::running() const {
    return scheduler_ && scheduler_->running(id_);
}

void RoutineHandle::await_suspend(Routine::Handle waiter) const {
    RoutineEntry& entry = entryOf(waiter);
    entry.scheduler->waitRoutine(entry, id_);
}

void WaitForNextFrame::await_suspend(Routine::Handle waiter) const {
    RoutineEntry& entry = entryOf(waiter);
    entry.scheduler->waitNextFrame(entry);
}

void WaitForSeconds::await_suspend(Routine::Handle waiter) const {
    RoutineEntry& entry = entryOf(waiter);
    entry.scheduler->waitSeconds(entry, seconds);
}

// Entries hold bare coroutine handles, which free nothing on their own, so frames still suspended
// are destroyed here.
RoutineScheduler::~RoutineScheduler() {
    stopEverything();
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    std::unique_ptr<RoutineEntry> made;
    if (spare_.empty()) {
        made = std::make_unique<RoutineEntry>();
    } else {
        made = std::move(spare_.back());
        spare_.pop_back();
        *made = RoutineEntry{};
    }
    RoutineEntry& entry = *made;
    // Ids only grow and entries are appended, which keeps entries_ sorted for find().
    entry.id = nextId_++;
    // From here the entry owns the frame; the emptied Routine no longer destroys it.
    entry.handle = routine.release();
    entry.owner = &owner;
    entry.ownerLife = owner.lifeId();
    entry.scheduler = this;
    entry.suspendedFrame = frame_;
    entry.handle.promise().entry = &entry;
    // Listed before the first resume, since the routine may at once wait, start others or have its
    // owner stopped. The entry sits behind a pointer, so growth of the list does not move it.
    entries_.push_back(std::move(made));
    RoutineHandle handle(this, entry.id);
    resume(entry);
    return handle;
}

void RoutineScheduler::resume(RoutineEntry& entry) {
    entry.wait = RoutineEntry::Wait::None;
    entry.running = true;
    entry.handle.resume();
    entry.running = false;
    // Checked before done(): a routine that threw has also reached its final suspend point and
    // would pass for completed.
    if (auto failure = entry.handle.promise().failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            report_(entry.owner, error.what());
        } catch (...) {
            report_(entry.owner, "unknown exception");
        }
        finish(entry, false);
    } else if (entry.handle.done()) {
        finish(entry, true);
    } else if (entry.stopRequested) {
        finish(entry, false);
    }
}

void RoutineScheduler::finish(RoutineEntry& entry, bool completed) {
    if (entry.finished) return;
    // Set before the destroy, so that a destructor in the frame that leads back here finds the
    // entry already finished.
    entry.finished = true;
    entry.handle.destroy();
    entry.handle = {};
    // Whoever waits on this routine goes on in the same step, like a caller after a return; after
    // a failure or a stop (which may come in the middle of a walk over the list), at the next one.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& waiter = *entries_[i];
        if (!waiter.finished && !waiter.running && waiter.wait == RoutineEntry::Wait::Routine &&
            waiter.awaited == entry.id) {
            if (completed) {
                resume(waiter);
            } else {
                waitNextFrame(waiter);
            }
        }
    }
}

bool RoutineScheduler::due(const RoutineEntry& entry) const {
    // Not twice in one frame: a routine that suspends in frame 7 is due in frame 8 at the
    // earliest, even after a wait of zero seconds.
    if (entry.finished || entry.running || entry.suspendedFrame >= frame_) return false;
    switch (entry.wait) {
        case RoutineEntry::Wait::NextFrame:
            return true;
        case RoutineEntry::Wait::Seconds:
            // The small allowance absorbs rounding in the clock: a time 1e-10 short of the wake
            // time counts as reached.
            return realTime_ + 1e-9 >= entry.wakeTime;
        // finish() of the awaited routine moves these on, so they are not polled.
        case RoutineEntry::Wait::Routine:
        case RoutineEntry::Wait::None:
            return false;
    }
    return false;
}

void RoutineScheduler::setClock(std::uint64_t frame, double realTime) {
    frame_ = frame;
    realTime_ = realTime;
}

void RoutineScheduler::resumeDue() {
    // Routines started during the walk are appended past count; they have already run to their
    // first wait.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = *entries_[i];
        if (due(entry)) resume(entry);
    }
    // In place, keeping the order (a stable partition would take a buffer from the heap each time).
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->finished) {
            spare_.push_back(std::move(entries_[i]));
        } else {
            if (kept != i) entries_[kept] = std::move(entries_[i]);
            ++kept;
        }
    }
    entries_.resize(kept);
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& entry = *entries_[i];
        if (entry.finished || entry.owner != &owner) continue;
        // A routine cannot be destroyed from inside its own step: it goes when it next suspends.
        if (entry.running) {
            entry.stopRequested = true;
        } else {
            finish(entry, false);
        }
    }
}

void RoutineScheduler::stopEverything() {
    for (auto& entry : entries_) {
        if (entry->finished) continue;
        if (entry->running) {
            entry->stopRequested = true;
        } else {
            finish(*entry, false);
        }
    }
}

// False for an unknown id as well as a finished one. Ids are not reused, so an old handle does not
// answer for a newer routine in a recycled entry.
bool RoutineScheduler::running(std::uint64_t id) const {
    const RoutineEntry* entry = find(id);
    return entry && !entry->finished;
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const auto& entry) { return !entry->finished; }));
}

RoutineEntry* RoutineScheduler::find(std::uint64_t id) const {
    auto it =
        std::lower_bound(entries_.begin(), entries_.end(), id,
                         [](const auto& entry, std::uint64_t value) { return entry->id < value; });
    return it != entries_.end() && (*it)->id == id ? it->get() : nullptr;
}

void RoutineScheduler::waitNextFrame(RoutineEntry& entry) {
    entry.wait = RoutineEntry::Wait::NextFrame;
    entry.suspendedFrame = frame_;
}

void RoutineScheduler::waitSeconds(RoutineEntry& entry, double seconds) {
    entry.wait = RoutineEntry::Wait::Seconds;
    // An absolute time: at 10.0, a wait of 0.5 ends at 10.5.
    entry.wakeTime = realTime_ + seconds;
    entry.suspendedFrame = frame_;
}

void RoutineScheduler::waitRoutine(RoutineEntry& entry, std::uint64_t awaited) {
    entry.wait = RoutineEntry::Wait::Routine;
    entry.awaited = awaited;
    entry.suspendedFrame = frame_;
}

}  // namespace regolith
