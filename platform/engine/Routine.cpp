/*
 * Runs coroutines on behalf of components. Start takes over the frame, records it in the shared
 * list and runs it to its first wait; a wait stores its condition on the current routine's record,
 * and ResumeRoutines later checks those conditions phase by phase. With nested routines the record
 * keeps both the outermost frame (root), which decides when the whole is done, and the innermost
 * (leaf), which is the one to resume. Stopping only marks a record; it leaves the list in a later
 * sweep.
 */
#include "platform/engine/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

// ---------------------------------------------------------------------------------------------
// The coroutine type

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

// Rethrows to learn the type. Once this returns, the coroutine goes on to its final suspend, so a
// routine awaiting it continues as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine: unhandled exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine: unhandled exception");
    }
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& promise = h.promise();
    promise.done = true;
    if (promise.continuation) {
        // The parent becomes the leaf again before it runs, so its next wait resumes the parent
        // and not the finished child.
        if (RoutineState* state = EngineCore::S().currentRoutine) state->leaf = promise.continuation;
        return promise.continuation;
    }
    // With no parent, control returns to whoever resumed the routine.
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(std::coroutine_handle<> parent) noexcept {
    child.promise().continuation = parent;
    if (RoutineState* state = EngineCore::S().currentRoutine) state->leaf = child;
    return child;
}

bool RoutineHandle::IsRunning() const {
    if (!id) return false;
    for (const auto& state : EngineCore::S().routines)
        if (state->id == id) return !state->stopped && !state->root.promise().done;
    return false;
}

void routine_detail::Wait(RoutineWait kind, double seconds, std::function<bool()> predicate) {
    auto& s = EngineCore::S();
    RoutineState* state = s.currentRoutine;
    if (!state) {
        Log::Error("Routine: a wait outside a started routine is never resumed");
        return;
    }
    state->wait = kind;
    state->predicate = std::move(predicate);
    switch (kind) {
        case RoutineWait::Seconds:
            state->wakeTime = s.gameTime + seconds;
            break;
        case RoutineWait::UnscaledSeconds:
            state->wakeTime = s.unscaledTime + seconds;
            break;
        default:
            state->wakeTime = 0;
            break;
    }
    // The frame and epoch of the start of the wait let ResumeRoutines tell an older wait from one
    // begun in the current pass.
    state->waitFrame = Time::frameCount;
    state->waitEpoch = kind == RoutineWait::FixedStep ? s.fixedEpoch : s.endOfFrameEpoch;
}

// ---------------------------------------------------------------------------------------------
// The scheduler

RoutineHandle EngineCore::Start(const Component* owner, Routine routine) {
    if (!routine.Valid() || routine.Done()) return {};
    State& s = S();
    auto state = std::make_unique<RoutineState>();
    state->id = s.nextRoutineId++;
    state->owner = owner;
    state->root = routine.Release();
    state->leaf = state->root;
    RoutineState* raw = state.get();
    const std::uint64_t id = raw->id;
    // Listed before its first run, so code in that run can already find the routine by id. The
    // record is on the heap, so `raw` holds even if the list grows meanwhile.
    s.routines.push_back(std::move(state));
    Resume(*raw);  // runs up to its first wait
    return RoutineHandle{id};
}

void EngineCore::Resume(RoutineState& state) {
    State& s = S();
    // Saved because a routine can start another one: the inner run must hand `currentRoutine` back
    // to the outer.
    RoutineState* previous = s.currentRoutine;
    s.currentRoutine = &state;
    state.running = true;
    // Cleared so that an old condition cannot fire again; a routine that suspends without a new
    // wait is not picked by any phase.
    state.wait = RoutineWait::None;
    state.leaf.resume();
    state.running = false;
    s.currentRoutine = previous;
    // StopRoutine leaves a running frame alone, so the frame of a routine stopped during its own
    // run is destroyed here, now that it has suspended.
    if (state.stopped || state.root.promise().done) {
        state.stopped = true;
        if (state.root) {
            state.root.destroy();
            state.root = {};
        }
    }
}

void EngineCore::StopRoutine(std::uint64_t id) {
    if (!id) return;
    for (auto& state : S().routines) {
        if (state->id != id || state->stopped) continue;
        // The record stays listed, so a pass that is walking the list by index keeps its place.
        state->stopped = true;
        // A routine that stops itself is destroyed once it has suspended.
        if (!state->running && state->root) {
            state->root.destroy();
            state->root = {};
        }
    }
}

void EngineCore::StopRoutinesOf(const Component* owner) {
    if (!owner || !owner->_startedRoutines) return;
    for (auto& state : S().routines)
        if (state->owner == owner && !state->stopped) StopRoutine(state->id);
}

void EngineCore::ResumeRoutines(RoutineWait phase) {
    State& s = S();
    // Waits for the end of the frame or for a fixed step that begin during that pass wait for
    // the next one; the other waits always end in a later frame than they began.
    std::uint64_t epoch = 0;
    // With the counter at 5, this pass takes 5 and leaves 6. A wait begun earlier holds 5 or less
    // and is due; one begun during the pass holds 6 and is left for the next.
    if (phase == RoutineWait::EndOfFrame) epoch = s.endOfFrameEpoch++;
    if (phase == RoutineWait::FixedStep) epoch = s.fixedEpoch++;

    // Routines started during the pass are appended beyond `count` and not visited. Indexing is
    // needed because such an append can move the list's storage.
    const std::size_t count = s.routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState* state = s.routines[i].get();
        if (state->stopped || state->running) continue;
        const bool laterFrame = state->waitFrame < Time::frameCount;
        bool due = false;
        switch (state->wait) {
            case RoutineWait::NextFrame:
                due = phase == RoutineWait::NextFrame && laterFrame;
                break;
            case RoutineWait::Seconds:
                // The small tolerance absorbs rounding in summed times: with a wake time of 2.5, a
                // clock at 2.4999999995 is already due.
                due = phase == RoutineWait::NextFrame && laterFrame && s.gameTime >= state->wakeTime - 1e-9;
                break;
            case RoutineWait::UnscaledSeconds:
                due = phase == RoutineWait::NextFrame && laterFrame && s.unscaledTime >= state->wakeTime - 1e-9;
                break;
            case RoutineWait::Until:
                if (phase == RoutineWait::NextFrame && laterFrame) {
                    try {
                        // An empty predicate counts as true, so the routine waits just until a
                        // later frame.
                        due = !state->predicate || state->predicate();
                    } catch (...) {
                        Log::Error("Routine: exception in a wait condition; the routine stops");
                        StopRoutine(state->id);
                    }
                }
                break;
            case RoutineWait::EndOfFrame:
                due = phase == RoutineWait::EndOfFrame && state->waitEpoch <= epoch;
                break;
            case RoutineWait::FixedStep:
                due = phase == RoutineWait::FixedStep && state->waitEpoch <= epoch;
                break;
            case RoutineWait::None:
                break;
        }
        // Checked again, because the predicate itself may have stopped this routine and destroyed
        // its frame.
        if (due && !state->stopped) Resume(*state);
    }
    // Drop finished routines, unless this pass runs inside a routine (which holds a pointer).
    if (!s.currentRoutine) {
        auto& list = s.routines;
        // remove_if keeps the order of the rest, so routines go on being resumed in the order they
        // were started.
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& st) { return st->stopped; }), list.end());
    }
}
