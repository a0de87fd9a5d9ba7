#include "platform/audio/AudioSystem.h"

#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SettingsReset.h"
#include "platform/engine/Time.h"

namespace {
const SettingsReset kListenerSettings(AudioListener::pause, AudioListener::volume);
}  // namespace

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
    for (AudioSource* s : std::vector<AudioSource*>(AudioSource::All()))
        if (s->isActiveAndEnabled()) s->Advance(dt);
}
