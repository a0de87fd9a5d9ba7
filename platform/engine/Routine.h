#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

class Component;
struct RoutineState;

// A timed routine: a C++20 coroutine that the engine resumes at the moment it awaits.
//
//   Routine Blink() {
//       for (;;) { light.SetActive(!light.activeSelf()); co_await Seconds{0.5f}; }
//   }
//   StartRoutine(Blink());
//
// A routine can await another routine (`co_await Other();`), which runs to its end first.
class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // the routine that awaits this one, if any
        bool done = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.promise().done; }
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine runs it inside the awaiting one.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.promise().done; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & noexcept { return Awaiter{_handle}; }
    Awaiter operator co_await() && noexcept { return Awaiter{_handle}; }

private:
    Handle _handle;
};

// Names one started routine, so it can be stopped.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool IsRunning() const;
    friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id == b.id; }
};

// What a routine can wait for.
enum class RoutineWait { None, NextFrame, Seconds, UnscaledSeconds, EndOfFrame, FixedStep, Until };

namespace routine_detail {
// Records on the running routine what it waits for; the engine resumes it then.
void Wait(RoutineWait kind, double seconds, std::function<bool()> predicate);
struct WaitAwaiter {
    RoutineWait kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) { Wait(kind, seconds, std::move(predicate)); }
    void await_resume() const noexcept {}
};
}  // namespace routine_detail

// Resume in the next frame, after Update.
struct NextFrame {
    routine_detail::WaitAwaiter operator co_await() const { return {RoutineWait::NextFrame, 0, {}}; }
};
// Resume once this much game time has passed (stands still at time scale 0).
struct Seconds {
    float seconds;
    routine_detail::WaitAwaiter operator co_await() const { return {RoutineWait::Seconds, seconds, {}}; }
};
// Resume once this much real time has passed, whatever the time scale.
struct UnscaledSeconds {
    float seconds;
    routine_detail::WaitAwaiter operator co_await() const { return {RoutineWait::UnscaledSeconds, seconds, {}}; }
};
// Resume at the end of this frame, after LateUpdate and rendering.
struct EndOfFrame {
    routine_detail::WaitAwaiter operator co_await() const { return {RoutineWait::EndOfFrame, 0, {}}; }
};
// Resume after the next physics step.
struct FixedStep {
    routine_detail::WaitAwaiter operator co_await() const { return {RoutineWait::FixedStep, 0, {}}; }
};
// Resume in the first later frame (after Update) in which the predicate holds.
struct Until {
    std::function<bool()> predicate;
    routine_detail::WaitAwaiter operator co_await() const { return {RoutineWait::Until, 0, predicate}; }
};
