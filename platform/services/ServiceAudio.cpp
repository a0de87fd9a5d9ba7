/*
 * Keeps one process-wide pause hook; Pause stores the flag before calling it, so a hook that asks
 * Paused() already gets the new state.
 */
#include "platform/services/ServiceAudio.h"

#include <utility>

namespace {
ServiceAudio::Hook& CurrentHook() {
    static ServiceAudio::Hook hook;
    return hook;
}
}  // namespace

ServiceAudio::Hook ServiceAudio::SetPauseHook(Hook hook) { return std::exchange(CurrentHook(), std::move(hook)); }

bool ServiceAudio::HasPauseHook() { return static_cast<bool>(CurrentHook()); }

void ServiceAudio::Pause(bool paused) {
    _paused = paused;
    if (const Hook& hook = CurrentHook()) hook(paused);
}
