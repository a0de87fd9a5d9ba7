#include "content/audio/SoundBuilder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

#include "platform/audio/Wav.h"

namespace {
constexpr double kTau = 2 * std::numbers::pi;
constexpr int kRate = SoundBuilder::kFrequency;

// Our own small generator, so the clips never change with the engine's random numbers.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed) {}
    float Next() {  // -1 to 1
        _state = _state * 1664525u + 1013904223u;
        return static_cast<float>(_state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    std::uint32_t _state;
};

std::vector<float> Silence(double seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * kRate)); }

// Fades the first and last `seconds` in and out, so a one-shot starts and ends without a click.
void Edges(std::vector<float>& s, double seconds) {
    const std::size_t n = std::min(s.size() / 2, static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= k;
        s[s.size() - 1 - i] *= k;
    }
}

// An engine at a firing frequency whose cycles fit the clip a whole number of times, so it
// loops: a few harmonics with a pulse at each firing and a little combustion noise.
std::vector<float> Engine(double firing, double seconds, float roughness, std::uint32_t seed) {
    std::vector<float> s = Silence(seconds);
    Noise noise(seed);
    float lowpassed = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double phase = std::fmod(t * firing, 1.0);
        const double pulse = std::exp(-phase * 6.0);  // each cylinder's bang, decaying
        double v = 0.45 * std::sin(kTau * firing * t) + 0.25 * std::sin(kTau * 2 * firing * t + 0.7) +
                   0.12 * std::sin(kTau * 3 * firing * t + 1.9) + 0.08 * std::sin(kTau * 0.5 * firing * t);
        lowpassed += 0.15f * (noise.Next() - lowpassed);
        v = v * (0.6 + 0.4 * pulse) + roughness * lowpassed * pulse;
        s[i] = static_cast<float>(0.7 * v);
    }
    return s;
}

std::vector<float> StartEngine() {
    // The starter's whine for 0.5 s, the engine catching, then idle settling.
    std::vector<float> s = Silence(1.4);
    Noise noise(7);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        if (t < 0.55) {
            const double crank = 9 + 5 * t;  // turns per second, speeding up
            v = 0.3 * std::sin(kTau * 180 * t) * (0.6 + 0.4 * std::sin(kTau * crank * t)) + 0.1 * noise.Next();
        } else {
            const double u = t - 0.55;
            const double firing = 28 + 30 * std::exp(-u * 3);  // a rev, falling back to idle
            phase += firing / kRate;
            const double pulse = std::exp(-std::fmod(phase, 1.0) * 6.0);
            v = (0.5 * std::sin(kTau * phase) + 0.25 * std::sin(kTau * 2 * phase)) * (0.6 + 0.4 * pulse) +
                0.15 * noise.Next() * pulse;
            v *= std::min(1.0, u * 20);
        }
        s[i] = static_cast<float>(0.7 * v);
    }
    Edges(s, 0.02);
    return s;
}

// The wail: a tone sweeping between 650 and 1350 Hz and back every 4 s. The phase is the
// integral of the frequency, whole at the end of the period, so the clip loops.
std::vector<float> Siren() {
    const double period = 4.0, mid = 1000, swing = 350;
    std::vector<float> s = Silence(period);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double phase = mid * t - swing * period / kTau * std::cos(kTau * t / period) + swing * period / kTau;
        const double x = std::sin(kTau * phase);
        // A little odd harmonic gives the horn speaker's edge.
        s[i] = static_cast<float>(0.5 * x + 0.12 * std::sin(3 * kTau * phase));
    }
    return s;
}

// Two tones a minor third apart, square-ish, 0.5 s (a whole number of cycles of both).
std::vector<float> Horn() {
    std::vector<float> s = Silence(0.5);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        auto tone = [t](double f) { return std::tanh(3 * std::sin(kTau * f * t)); };
        s[i] = static_cast<float>(0.3 * tone(370) + 0.3 * tone(466));
    }
    return s;
}

// The relay's click: a short knock with a ring.
std::vector<float> Indicator() {
    std::vector<float> s = Silence(0.06);
    Noise noise(3);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[i] = static_cast<float>(std::exp(-t * 120) * (0.6 * std::sin(kTau * 2200 * t) + 0.3 * noise.Next()));
    }
    Edges(s, 0.002);
    return s;
}

// Drops: `count` short decaying tones of `length` samples at random places (none starts in the
// last `margin` samples), of loudness loud0 to loud0 + loudSpan and pitch pitch0 to pitch0 + pitchSpan.
struct DropSet {
    int count;
    float loud0, loudSpan;
    double pitch0, pitchSpan;
    int length, margin;
    double decay;
};

void AddDrops(std::vector<float>& s, Noise& noise, const DropSet& d) {
    const auto length = static_cast<std::size_t>(d.length);
    for (int drop = 0; drop < d.count; ++drop) {
        const auto at = static_cast<std::size_t>((noise.Next() * 0.5f + 0.5f) *
                                                 static_cast<float>(s.size() - static_cast<std::size_t>(d.margin)));
        const float loud = d.loud0 + d.loudSpan * (noise.Next() * 0.5f + 0.5f);
        const double pitch = d.pitch0 + d.pitchSpan * (noise.Next() * 0.5 + 0.5);
        for (std::size_t k = 0; k < length; ++k) {
            const double t = static_cast<double>(k) / kRate;
            s[at + k] += static_cast<float>(loud * std::exp(-t * d.decay) * std::sin(kTau * pitch * t));
        }
    }
}

// Cross-fades what lies past `seconds` into the start, so the clip loops, and cuts it there.
void LoopAt(std::vector<float>& s, double seconds) {
    const std::size_t n = static_cast<std::size_t>(seconds * kRate), f = s.size() - n;
    for (std::size_t i = 0; i < f; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(f);
        s[i] = s[i] * k + s[n + i] * (1 - k);
    }
    s.resize(n);
}

// Rain: soft noise with drops, its end cross-faded into its start so it loops.
std::vector<float> Rain() {
    const double seconds = 3.0, fade = 0.25;
    std::vector<float> s = Silence(seconds + fade);
    Noise noise(11);
    float low = 0, band = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float white = noise.Next();
        low += 0.08f * (white - low);
        band += 0.5f * (white - band);
        s[i] = 0.5f * low + 0.12f * (white - band);
    }
    AddDrops(s, noise, {90, 0.1f, 0.15f, 1500, 2500, kRate / 25, kRate / 20, 90});
    LoopAt(s, seconds);
    return s;
}

// Rain heard from the cab: the drumming of drops on the roof and the glass, muffled by the
// body, over a low rush. Loops like Rain.
std::vector<float> RainInCar() {
    const double seconds = 3.0, fade = 0.25;
    std::vector<float> s = Silence(seconds + fade);
    Noise noise(23);
    float low = 0, lower = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float white = noise.Next();
        low += 0.03f * (white - low);
        lower += 0.2f * (low - lower);
        s[i] = 1.2f * lower;
    }
    AddDrops(s, noise, {160, 0.08f, 0.12f, 180, 320, kRate / 12, kRate / 10, 45});
    LoopAt(s, seconds);
    return s;
}
}  // namespace

std::vector<SoundBuilder::Clip> SoundBuilder::Build() {
    return {
        {"EngineIdle", true, Engine(30, 1.0, 0.5f, 1)},
        {"EngineThrottle", true, Engine(62, 1.0, 0.8f, 2)},
        {"StartEngine", false, StartEngine()},
        {"Siren", true, Siren()},
        {"Horn", true, Horn()},
        {"Indicator", false, Indicator()},
        {"Rain", true, Rain()},
        {"RainInCar", true, RainInCar()},
    };
}

bool SoundBuilder::Write(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const Clip& clip : Build()) {
        const auto path = folder / (clip.name + ".wav");
        if (!Wav::WriteFile(path, clip.samples, kFrequency)) {
            std::fprintf(stderr, "sounds: cannot write %s\n", path.string().c_str());
            return false;
        }
        std::printf("sounds: %s, %.2f s%s\n", path.string().c_str(),
                    static_cast<double>(clip.samples.size()) / kFrequency, clip.loop ? ", loops" : "");
    }
    return true;
}
