#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

// One living particle, as ParticleSystem::GetParticles reads it out.
struct Particle {
    Vector3 position;  // in the system's simulation space
    Vector3 velocity;
    float remainingLifetime = 0;
    float startLifetime = 0;
    float size = 0;
    Color color;
};
