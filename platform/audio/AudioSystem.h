#pragma once
#include <vector>

#include "platform/engine/EngineSystem.h"

class AudioOutput;

// Keeps audio time: after LateUpdate each frame, every enabled source advances by the unscaled
// frame time. With an AudioOutput installed (a window's sound device) the sources are first
// mixed for that time and queued on it; without one, audio is state only. It registers itself
// with the first audio source; Engine::Reset puts the listener's pause and volume back.
class AudioSystem : public EngineSystem {
public:
    static void EnsureRegistered();
    void Render() override;

    // Mixes dt seconds of sound into out (the frame does this before the sources advance).
    void MixInto(AudioOutput& out, float dt);
    static AudioSystem& Instance();

private:
    AudioSystem() : EngineSystem(SystemOrder::Audio) {}
    double _carry = 0;  // the part of a sample frame the last frame did not make
    std::vector<float> _buffer;
};
