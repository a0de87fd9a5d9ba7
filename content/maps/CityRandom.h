#pragma once
#include <cstdint>
#include <vector>

// The map generator's own seeded numbers (SplitMix64), apart from the engine's process-wide
// stream, so a map depends on its seed and nothing else.
class CityRandom {
public:
    explicit CityRandom(std::uint64_t seed) : _state(seed) {}
    // A stream for one grid place: the place's props do not change when roads elsewhere do.
    CityRandom(std::uint64_t seed, int x, int y)
        : _state(seed ^
                 ((static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y))) {
        Next();
    }

    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double Value() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    bool Chance(double p) { return Value() < p; }
    // In [min, max).
    int Range(int min, int max) {
        return max <= min ? min : min + static_cast<int>(Next() % static_cast<std::uint64_t>(max - min));
    }
    template <class T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Range(0, static_cast<int>(items.size())))];
    }
    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Next() % i]);
    }

private:
    std::uint64_t _state;
};
