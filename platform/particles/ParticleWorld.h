#pragma once
// The particle systems' turn in the frame (internal to the particles module): after
// LateUpdate every system steps, in the order the systems were made, then the objects their
// particles hit hear of it. It also hands the living particles to the rasteriser.
#include <vector>

#include "platform/engine/EngineSystem.h"

class Camera;
class ParticleSystem;

class ParticleWorld final : public EngineSystem {
public:
    // Registered with the engine and the rasteriser on first use.
    static ParticleWorld& Get();

    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    const std::vector<ParticleSystem*>& systems() const { return _systems; }

    void LateStep() override;

private:
    ParticleWorld() : EngineSystem(SystemOrder::Particles) {}
    std::vector<ParticleSystem*> _systems;
};
