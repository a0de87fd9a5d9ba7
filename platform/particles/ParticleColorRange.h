#pragma once
#include "platform/math/Color.h"

// A start colour of a particle system: one colour, or a random blend between two, drawn per
// particle.
struct ParticleColorRange {
    Color min = Color::white;
    Color max = Color::white;

    ParticleColorRange() = default;
    ParticleColorRange(Color constant) : min(constant), max(constant) {}
    ParticleColorRange(Color min_, Color max_) : min(min_), max(max_) {}

    Color At(float t) const {
        return {min.r + (max.r - min.r) * t, min.g + (max.g - min.g) * t, min.b + (max.b - min.b) * t,
                min.a + (max.a - min.a) * t};
    }
};
