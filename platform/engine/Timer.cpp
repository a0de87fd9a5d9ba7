/*
 * Runs delayed and repeating callbacks on game time. Timers sit in one list in the engine state
 * and handles refer to them by id. Cancelling only empties the callback; FireTimers skips such
 * entries and removes them at its end, so callbacks can cancel timers while it runs.
 */
#include "platform/engine/Timer.h"

#include <algorithm>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Log.h"

namespace {
TimerHandle Add(float delay, bool repeat, std::function<void()> callback, const Object* owner) {
    auto& s = EngineCore::S();
    TimerEntry entry;
    entry.id = s.nextTimerId++;
    // A negative delay counts as zero.
    entry.due = s.gameTime + std::max(0.0f, delay);
    entry.interval = std::max(0.0f, delay);
    entry.repeat = repeat;
    entry.callback = std::move(callback);
    entry.owner = owner;
    if (owner) entry.ownerLife = owner->Life();
    s.timers.push_back(std::move(entry));
    return TimerHandle{s.timers.back().id};
}

// A timer with an owner ends with it; one without an owner lasts until it fires or is cancelled.
bool Alive(const TimerEntry& t) { return t.callback && (!t.owner || t.ownerLife.alive()); }
}  // namespace

TimerHandle Timer::Once(float delay, std::function<void()> callback, const Object* owner) {
    return Add(delay, false, std::move(callback), owner);
}

TimerHandle Timer::Repeat(float interval, std::function<void()> callback, const Object* owner) {
    return Add(interval, true, std::move(callback), owner);
}

void Timer::Cancel(TimerHandle& handle) {
    if (!handle.id) return;
    for (auto& t : EngineCore::S().timers)
        if (t.id == handle.id) t.callback = nullptr;
    // Clears only this handle; a copy keeps its id but reports inactive.
    handle.id = 0;
}

// A null owner matches the timers made without one.
void Timer::CancelAll(const Object* owner) {
    for (auto& t : EngineCore::S().timers)
        if (t.owner == owner) t.callback = nullptr;
}

int Timer::ActiveCount() {
    int n = 0;
    for (const auto& t : EngineCore::S().timers)
        if (Alive(t)) ++n;
    return n;
}

bool TimerHandle::IsActive() const {
    if (!id) return false;
    for (const auto& t : EngineCore::S().timers)
        if (t.id == id) return Alive(t);
    return false;
}

void TimerHandle::Cancel() { Timer::Cancel(*this); }

void EngineCore::FireTimers() {
    State& s = S();
    // Timers made by a callback wait for the next frame, even with no delay.
    const std::uint64_t lastId = s.nextTimerId;
    std::vector<std::pair<double, std::uint64_t>> due;
    for (const auto& t : s.timers)
        if (t.id < lastId && Alive(t) && t.due <= s.gameTime + 1e-9) due.emplace_back(t.due, t.id);
    // Sorts by due time, then by id, so timers due together fire in the order they were made.
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        // Looked up again by id each time, because an earlier callback may have moved the list or
        // cancelled this timer.
        auto it = std::find_if(s.timers.begin(), s.timers.end(), [id = id](const TimerEntry& t) { return t.id == id; });
        if (it == s.timers.end() || !Alive(*it)) continue;
        // Copy the callback: it may cancel itself or add timers (which moves the list).
        std::function<void()> callback = it->callback;
        if (it->repeat) {
            // A zero interval fires once a frame.
            it->due = std::max(it->due + it->interval, it->interval > 0 ? 0.0 : s.gameTime + 1e-6);
        } else {
            // Emptied before the call, so the timer already reads as inactive inside its own
            // callback.
            it->callback = nullptr;
        }
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Error(std::string("Timer: exception in a callback: ") + e.what());
        } catch (...) {
            Log::Error("Timer: exception in a callback");
        }
    }
    s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(), [](const TimerEntry& t) { return !Alive(t); }),
                   s.timers.end());
}
