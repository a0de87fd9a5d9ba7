#pragma once

// A start value of a particle system: a constant (min == max) or a uniform range, drawn per
// particle from the system's own random numbers.
struct ParticleRange {
    float min = 0;
    float max = 0;

    constexpr ParticleRange() = default;
    constexpr ParticleRange(float constant) : min(constant), max(constant) {}
    constexpr ParticleRange(float min_, float max_) : min(min_), max(max_) {}

    constexpr bool isConstant() const { return min == max; }
    // The constant, or the middle of the range.
    constexpr float constant() const { return isConstant() ? min : (min + max) * 0.5f; }
    // t in [0, 1] picks a value of the range.
    constexpr float At(float t) const { return min + (max - min) * t; }
};
