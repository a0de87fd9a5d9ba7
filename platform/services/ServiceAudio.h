#pragma once
#include <functional>

// How a full-screen advert of an outside SDK silences the game while it plays. The audio module
// is not a dependency of the services, so the game wires the hook at start-up (to the audio
// listener's pause); without a hook only the flag changes.
class ServiceAudio {
public:
    using Hook = std::function<void(bool paused)>;
    // Returns the previous hook.
    static Hook SetPauseHook(Hook hook);
    static bool HasPauseHook();
    static void Pause(bool paused);
    static bool Paused() { return _paused; }

private:
    static inline bool _paused = false;
};
