/*
 * Keeps one generator state for the game's stream and derives integers, floats and points from its
 * 32-bit draws. A draw advances the state, so the same seed repeats results only if the calls also
 * come in the same order. Points come from redrawing until one fits, so they use a varying number
 * of draws.
 */
#include "platform/engine/Random.h"

#include <cmath>

namespace {
Random::State g_state{{0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x6A09E667u}};

// k must be 1 to 31, since a shift by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint32_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}
}  // namespace

Random::State Random::Seeded(std::uint32_t seed) {
    State state;
    std::uint64_t x = seed;
    for (auto& word : state.s) word = SplitMix(x);
    // An all-zero state would produce zero forever, because Next only shifts, xors and multiplies.
    if ((state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0) state.s[0] = 1;
    return state;
}

void Random::InitState(std::uint32_t seed) { g_state = Seeded(seed); }

std::uint32_t Random::Next() { return Next(g_state); }

std::uint32_t Random::Next(State& state) {
    auto& s = state.s;
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, as max - min can overflow int. For Range(0, 10) the span is 10 and 2^32 % 10
    // is 6, so the limit is 4294967290 and the top six draws are repeated.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r;
    do {
        r = Next();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Points in the corners of the square are redrawn, which leaves the disc evenly covered.
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        float m = p.magnitude();
        // A very short vector is redrawn, as dividing by a length near zero gives a poor direction
        // or none.
        if (m > 1e-4f) return p / m;
    }
}

Random::State Random::GetState() { return g_state; }
void Random::SetState(const State& state) { g_state = state; }
