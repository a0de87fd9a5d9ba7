#pragma once
#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

// The engine's seeded random numbers (one process-wide stream, xoshiro128**), so a run with the
// same seed plays the same way.
class Random {
public:
    static void InitState(std::uint32_t seed);

    // A whole number in [min, max); max <= min gives min.
    static int Range(int min, int max);
    // A float in [min, max], both ends included.
    static float Range(float min, float max);
    // A float in [0, 1], both ends included.
    static float value();

    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();

    struct State {
        std::uint32_t s[4];
    };
    static State GetState();
    static void SetState(const State& state);

    // A stream of one's own from the same generator (each particle system keeps one, so its
    // draws leave the game's stream alone): a state seeded like InitState, and its next number.
    static State Seeded(std::uint32_t seed);
    static std::uint32_t Next(State& state);

private:
    static std::uint32_t Next();
};
