#include "platform/audio/AudioSystem.h"

#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SettingsReset.h"
#include "platform/engine/Time.h"

namespace {
const SettingsReset kListenerSettings(AudioListener::pause, AudioListener::volume);
}  // namespace

void AudioSystem::MixInto(AudioOutput& out, float dt) {
    const int rate = out.sampleRate();
    if (rate <= 0) return;
    // The device plays on its own clock: keep a little sound waiting so an uneven frame does not
    // run it dry, and start again when it has fallen far behind the frames.
    const int ahead = out.queuedFrames();
    if (ahead > rate / 4) {
        out.Clear();
        _carry = 0;
    }
    if (out.queuedFrames() < rate / 100) {
        _buffer.assign(static_cast<std::size_t>(rate / 20) * 2, 0.0f);
        out.Queue(_buffer.data(), rate / 20);
    }
    const double want = static_cast<double>(dt) * rate + _carry;
    const int frames = static_cast<int>(want);
    _carry = want - frames;
    if (frames <= 0) return;
    _buffer.resize(static_cast<std::size_t>(frames) * 2);
    AudioMixer::Mix(_buffer.data(), frames, rate);
    out.Queue(_buffer.data(), frames);
}

AudioSystem& AudioSystem::Instance() {
    static AudioSystem system;
    return system;
}

void AudioSystem::EnsureRegistered() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Engine::AddSystem(&Instance());
}

void AudioSystem::Render() {
    const float dt = Time::unscaledDeltaTime;
    // Sound first, from where the sources are now; then they advance by the same time.
    if (AudioOutput* out = AudioOutput::Current()) MixInto(*out, dt);
    for (AudioSource* s : std::vector<AudioSource*>(AudioSource::All()))
        if (s->isActiveAndEnabled()) s->Advance(dt);
}
