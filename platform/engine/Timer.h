#pragma once
#include <cstdint>
#include <functional>

class Object;

// Names one timer, so it can be cancelled.
struct TimerHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    // Still waiting (not fired if one-shot, not cancelled, owner alive).
    bool IsActive() const;
    void Cancel();
};

// Delayed callbacks on game time: they stand still while the time scale is 0. Due timers fire
// after Update (after the routines), earliest first, ties in the order they were made. A timer
// with an owner is cancelled when the owner is destroyed.
class Timer {
public:
    static TimerHandle Once(float delay, std::function<void()> callback, const Object* owner = nullptr);
    static TimerHandle Repeat(float interval, std::function<void()> callback, const Object* owner = nullptr);
    static void Cancel(TimerHandle& handle);
    static void CancelAll(const Object* owner);
    static int ActiveCount();
};
