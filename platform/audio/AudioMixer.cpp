/*
 * Renders a block of interleaved stereo by summing the sources into one buffer. Mix clears the
 * buffer, finds the listener once and hands each active source to MixSource, which gets left and
 * right gains from Place and lets Play resample and add the samples. Playback positions are only
 * read here, not advanced, so mixing again before the sources step gives the same stretch of
 * sound.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Transform.h"

namespace {
struct Gains {
    float left = 0, right = 0;
};

// The source's place against the listener: attenuation and equal-power panning.
Gains Place(const AudioSource& source, const AudioListener* listener, float volume) {
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    // A flat sound, or one with no listener, skips distance and panning.
    if (blend <= 0 || !listener) return {volume, volume};
    const Vector3 to = source.transform().position() - listener->transform().position();
    const float d = to.magnitude();
    const float lo = std::max(source.minDistance, 1e-3f), hi = std::max(source.maxDistance, lo);
    float attenuation = 1;
    // Linear with distances 1 to 11 gives 0.5 at d = 6. The other mode gives lo / d, so 0.25 at d
    // = 4 with lo = 1, and stops falling at hi.
    if (source.rolloffMode == AudioRolloffMode::Linear)
        attenuation = hi > lo ? std::clamp((hi - d) / (hi - lo), 0.0f, 1.0f) : (d <= lo ? 1.0f : 0.0f);
    else
        attenuation = lo / std::clamp(d, lo, hi);
    // Blend mixes the flat and the attenuated level: 0.5 with attenuation 0.25 gives 0.625 of the
    // volume.
    const float gain = volume * (1 - blend + blend * attenuation);
    const float side = d > 1e-4f ? Vector3::Dot(to / d, listener->transform().right()) * blend : 0.0f;
    // Maps side -1..1 to an angle of 0..pi/2. The factor sqrt(2) below makes a centred sound keep
    // gain 1 in both channels, matching the unpanned case.
    const float angle = (side + 1) * static_cast<float>(std::numbers::pi) / 4;
    return {gain * std::cos(angle) * std::numbers::sqrt2_v<float>,
            gain * std::sin(angle) * std::numbers::sqrt2_v<float>};
}

// Adds the clip from `start` seconds at `pitch`, until its end unless it loops.
void Play(const AudioClip& clip, double start, float pitch, bool loop, Gains g, float* stereo, int frames, int rate) {
    const std::size_t n = clip.samples.size();
    if (n == 0 || clip.frequency <= 0 || (g.left == 0 && g.right == 0) || pitch <= 0) return;
    // Clip samples per output frame: a 22050 Hz clip at pitch 1 and rate 44100 advances 0.5.
    const double step = static_cast<double>(pitch) * clip.frequency / rate;
    // Times are floats: snap to 1/1024 of a sample, so 0.08 s at 100 Hz is sample 8, not 7.99998.
    double pos = std::round(start * clip.frequency * 1024.0) / 1024.0;
    if (loop) pos = std::fmod(pos, static_cast<double>(n));
    const float* s = clip.samples.data();
    for (int i = 0; i < frames; ++i) {
        if (pos >= static_cast<double>(n)) {
            if (!loop) return;
            pos -= static_cast<double>(n);
        }
        const auto at = static_cast<std::size_t>(pos);
        const float t = static_cast<float>(pos - static_cast<double>(at));
        // The last sample blends into the first when looping, so the seam is smooth; otherwise it
        // is held.
        const std::size_t next = at + 1 < n ? at + 1 : (loop ? 0 : at);
        const float v = s[at] + (s[next] - s[at]) * t;
        stereo[2 * i] += v * g.left;
        stereo[2 * i + 1] += v * g.right;
        pos += step;
    }
}
}  // namespace

void AudioMixer::MixSource(const AudioSource& source, const AudioListener* listener, float* stereo, int frames,
                           int rate) {
    // Pausing silences one-shots as well as the main clip.
    if (source.mute || (AudioListener::pause && !source.ignoreListenerPause)) return;
    if (source.isPlaying() && source.clip)
        Play(*source.clip, source.time(), source.pitch, source.loop, Place(source, listener, source.effectiveVolume()),
             stereo, frames, rate);
    // One-shots sound even when the source's own clip is stopped, and they do not loop.
    for (const AudioSource::SoundingShot& shot : source.soundingShots())
        Play(*shot.clip, shot.elapsed, source.pitch, false,
             Place(source, listener, shot.volume * AudioListener::volume), stereo, frames, rate);
}

void AudioMixer::Mix(float* stereo, int frames, int rate) {
    // Cleared before the rate check, so an unusable rate still leaves silence in the buffer.
    std::fill(stereo, stereo + 2 * static_cast<std::size_t>(std::max(0, frames)), 0.0f);
    if (frames <= 0 || rate <= 0) return;
    const AudioListener* listener = AudioListener::Current();
    for (const AudioSource* s : AudioSource::All())
        if (s->isActiveAndEnabled()) MixSource(*s, listener, stereo, frames, rate);
    // A soft limit rather than wrapping or hard clipping when many sources add up.
    for (int i = 0; i < 2 * frames; ++i) {
        const float v = stereo[i];
        if (v > 1 || v < -1) stereo[i] = std::tanh(v);
    }
}
