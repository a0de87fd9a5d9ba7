/*
 * Keeps the playback state of sound sources as flags and times; no samples are touched here. Play,
 * Pause and Stop switch the playing and paused flags, which are never both set, while Advance
 * moves the clip and the one-shots through time. Constructor and destructor maintain a shared
 * registry of raw pointers, which the audio system walks each frame.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Time.h"

namespace {
std::vector<AudioSource*>& Registry() {
    // Never freed: components may outlive static destruction at exit.
    static auto* sources = new std::vector<AudioSource*>();
    return *sources;
}
}  // namespace

AudioSource::AudioSource() {
    Registry().push_back(this);
    AudioSystem::EnsureRegistered();
}

AudioSource::~AudioSource() {
    auto& r = Registry();
    // The rest stay in creation order. A pointer left behind would be dereferenced by the next
    // frame's walk.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<AudioSource*>& AudioSource::All() { return Registry(); }

void AudioSource::Play() {
    if (!clip) {
        _playing = false;
        return;
    }
    _playing = true;
    _paused = false;
    _time = 0;
}

void AudioSource::Stop() {
    _playing = false;
    _paused = false;
    _time = 0;
}

void AudioSource::Pause() {
    if (_playing) {
        _playing = false;
        _paused = true;
    }
}

void AudioSource::UnPause() {
    if (_paused) {
        _paused = false;
        _playing = true;
    }
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
    if (!shot) return;
    // The volume is fixed now: 0.5 with a scale of 0.5 sounds at 0.25 even if the source's volume
    // changes later.
    _oneShots.push_back({shot->name, volumeScale, volume * volumeScale, Time::frameCount});
    _sounding.push_back({shot, volume * volumeScale, 0.0f});
}

float AudioSource::effectiveVolume() const {
    if (mute || !_playing || (AudioListener::pause && !ignoreListenerPause)) return 0.0f;
    return volume * AudioListener::volume;
}

void AudioSource::Advance(float dt) {
    if (AudioListener::pause && !ignoreListenerPause) return;
    const float step = dt * std::max(0.0f, pitch);
    if (_playing && clip) {
        _time += step;
        const float length = clip->length;
        if (loop) {
            // Keeps the overshoot: 2.5 s in a 2 s clip becomes 0.5 s. A length of 0 would make
            // fmod return NaN.
            _time = length > 0 ? std::fmod(_time, length) : 0.0f;
        } else if (_time >= length) {
            _playing = false;
            _time = 0;
        }
    }
    for (SoundingShot& shot : _sounding) shot.elapsed += step;
    std::erase_if(_sounding, [](const SoundingShot& shot) { return shot.elapsed >= shot.clip->length; });
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    _playing = false;
    _paused = false;
    _sounding.clear();
}
