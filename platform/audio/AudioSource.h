#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

// A sound emitter, as state: what plays, how loud, whether it is playing. Playing time runs
// with the unscaled frame time times pitch (sounds go on while game time is paused, as on a
// device) and stops while AudioListener::pause is set unless ignoreListenerPause; a non-looping
// clip stops playing after its length. One-shots are remembered for tests to read.
class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    bool ignoreListenerPause = false;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    // The registered clip of that name (see AudioClip::Find).
    void SetClip(std::string_view name) { clip = AudioClip::Find(name); }
    std::string clipName() const { return clip ? clip->name : std::string(); }

    // From the start (a playing clip restarts). Without a clip nothing plays.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return _playing; }
    bool isPaused() const { return _paused; }
    // Seconds into the clip.
    float time() const { return _time; }
    void SetTime(float t) { _time = t < 0 ? 0 : t; }

    struct OneShot {
        std::string clip;
        float volumeScale;
        float volume;  // the source's volume times volumeScale when it was played
        int frame;
    };
    // Plays clip once over whatever plays, at volume * volumeScale. Without a clip: nothing.
    void PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale = 1.0f);
    void PlayOneShot(std::string_view clipName, float volumeScale = 1.0f) {
        PlayOneShot(AudioClip::Find(clipName), volumeScale);
    }
    // Every one-shot played by this source, oldest first.
    const std::vector<OneShot>& oneShots() const { return _oneShots; }
    // One-shots still sounding.
    int activeOneShotCount() const { return static_cast<int>(_sounding.size()); }
    struct SoundingShot {
        std::shared_ptr<AudioClip> clip;
        float volume;   // the source's volume times the scale, when played
        float elapsed;  // seconds into the clip
    };
    // The one-shots still sounding, oldest first (what the mixer plays).
    const std::vector<SoundingShot>& soundingShots() const { return _sounding; }

    // What would reach the ears: 0 when muted, silenced by the listener's pause or not
    // playing; else volume times the listener's volume.
    float effectiveVolume() const;

    // Advances playing time by dt seconds of unscaled time (the audio system calls it each
    // frame; tests may too).
    void Advance(float dt);

    // playOnAwake: an enabled source with a clip starts when it is enabled.
    void OnEnable() override;
    // A disabled source stops.
    void OnDisable() override;

    // Every source, in creation order.
    static const std::vector<AudioSource*>& All();

private:
    bool _playing = false;
    bool _paused = false;
    float _time = 0.0f;
    std::vector<OneShot> _oneShots;
    std::vector<SoundingShot> _sounding;
};
