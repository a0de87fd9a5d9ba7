#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/EngineSystem.h"

// Base of the local emulations of outside SDKs. A real SDK answers from its own thread and the
// platform hands its events to the main thread; here the emulation posts its events to itself
// and they run inside Engine::Frame, in the input phase (before Update), on unscaled time, so a
// paused game clock does not stop an advert. An event is never delivered inside the call that
// posted it: even without delay it waits for the next frame.
//
// The emulation registers itself with the engine while it lives. Engine::Reset drops its pending
// events and calls OnServiceReset, so a test that ends mid-video leaves nothing behind.
class LocalService : public EngineSystem {
public:
    LocalService();
    ~LocalService() override;
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    // Events waiting to be delivered.
    std::size_t PendingEvents() const { return _queue.size(); }

    void SampleInput() override;
    void OnReset() override;

protected:
    // Runs `event` in the first later frame whose unscaled time has reached now + delay. Events
    // due in the same frame run in the order of their due time, then in the order posted.
    void Post(float delay, std::function<void()> event);
    void CancelEvents() { _queue.clear(); }
    // After Engine::Reset: return to the state of a service that has just been initialised.
    virtual void OnServiceReset() {}

private:
    struct Entry {
        std::uint64_t seq = 0;
        double due = 0;
        int postedFrame = 0;
        std::function<void()> event;
    };
    std::vector<Entry> _queue;
    std::uint64_t _nextSeq = 1;
};
