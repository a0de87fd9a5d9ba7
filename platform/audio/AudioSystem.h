#pragma once
#include "platform/engine/EngineSystem.h"

// Keeps audio time: after LateUpdate each frame, every enabled source advances by the unscaled
// frame time. It registers itself with the first audio source; Engine::Reset puts the
// listener's pause and volume back.
class AudioSystem : public EngineSystem {
public:
    static void EnsureRegistered();
    void Render() override;

private:
    AudioSystem() : EngineSystem(SystemOrder::Audio) {}
    static AudioSystem& Instance();
};
