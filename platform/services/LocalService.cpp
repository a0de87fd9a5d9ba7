#include "platform/services/LocalService.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace {
// Unscaled time is a float sum of frame steps; a second made of 60 steps may fall a hair short.
constexpr double kTimeSlack = 1e-4;
}  // namespace

LocalService::LocalService() : EngineSystem(SystemOrder::Services) { Engine::AddSystem(this); }

LocalService::~LocalService() { Engine::RemoveSystem(this); }

void LocalService::Post(float delay, std::function<void()> event) {
    Entry entry;
    entry.seq = _nextSeq++;
    entry.due = static_cast<double>(Time::unscaledTime) + std::max(0.0f, delay);
    entry.postedFrame = Time::frameCount;
    entry.event = std::move(event);
    _queue.push_back(std::move(entry));
}

void LocalService::SampleInput() {
    const double now = static_cast<double>(Time::unscaledTime) + kTimeSlack;
    const int frame = Time::frameCount;
    // One event at a time: an event may post more (they wait for the next frame) or cancel.
    for (;;) {
        auto next = _queue.end();
        for (auto it = _queue.begin(); it != _queue.end(); ++it) {
            if (it->postedFrame >= frame || it->due > now) continue;
            if (next == _queue.end() || it->due < next->due || (it->due == next->due && it->seq < next->seq)) next = it;
        }
        if (next == _queue.end()) return;
        std::function<void()> event = std::move(next->event);
        _queue.erase(next);
        try {
            event();
        } catch (const std::exception& e) {
            Log::Error(std::string("LocalService: exception in an event: ") + e.what());
        } catch (...) {
            Log::Error("LocalService: exception in an event");
        }
    }
}

void LocalService::OnReset() {
    _queue.clear();
    OnServiceReset();
}
