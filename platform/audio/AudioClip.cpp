#include "platform/audio/AudioClip.h"

#include <map>

namespace {
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
    return clips;
}
}  // namespace

void AudioClip::Register(std::shared_ptr<AudioClip> clip) {
    if (clip) Registry()[clip->name] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioClip::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    if (it != r.end()) return it->second;
    return Create(std::string(name), 0);
}

bool AudioClip::IsRegistered(std::string_view name) { return Registry().find(name) != Registry().end(); }

void AudioClip::ClearRegistry() { Registry().clear(); }
