// Timed routines: C++20 coroutines run on a component. A routine runs at once up to its first
// wait, resumes at the frame's routine step, and stops when its component's object is deactivated.
//   Routine Blink() { co_await WaitForSeconds{0.5}; ...; co_await startRoutine(Other()); }
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace regolith {

struct RoutineEntry;
class RoutineScheduler;

// Where routines' frames live: freed frames are kept by size for the next routine of that size,
// so a routine started on every tap allocates nothing once one like it has ended.
struct RoutineFrames {
    static void* take(std::size_t size);
    static void give(void* frame, std::size_t size) noexcept;
};

class Routine {
  public:
    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::exception_ptr failure;

        static void* operator new(std::size_t size) { return RoutineFrames::take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFrames::give(frame, size);
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// A started routine, to wait on (`co_await handle`) or to ask whether it still runs.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    RoutineHandle(RoutineScheduler* scheduler, std::uint64_t id) : scheduler_(scheduler), id_(id) {}
    bool running() const;
    std::uint64_t id() const { return id_; }

    bool await_ready() const { return !running(); }
    void await_suspend(Routine::Handle waiter) const;
    void await_resume() const {}

  private:
    RoutineScheduler* scheduler_ = nullptr;
    std::uint64_t id_ = 0;
};

struct WaitForNextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle waiter) const;
    void await_resume() const {}
};

// Seconds of real time on the step clock: the wall clock's pace in a window, as fast as it can go
// in headless runs.
struct WaitForSeconds {
    double seconds = 0;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle waiter) const;
    void await_resume() const {}
};

}  // namespace regolith
