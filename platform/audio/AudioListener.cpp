/*
 * Each listener joins a shared list when constructed and leaves it when destroyed; Current picks
 * the earliest-constructed one that is active and enabled.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

namespace {
std::vector<AudioListener*>& Registry() {
    static auto* listeners = new std::vector<AudioListener*>();  // never freed, as the sources'
    return *listeners;
}
}  // namespace

AudioListener::AudioListener() { Registry().push_back(this); }

AudioListener::~AudioListener() { std::erase(Registry(), this); }

AudioListener* AudioListener::Current() {
    for (AudioListener* l : Registry())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}
