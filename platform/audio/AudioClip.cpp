/*
 * Builds clips and keeps a process-wide map of them by name. LoadFolder passes decoded WAV files
 * through Create to Register, and Find reads the same map. The map holds shared pointers, so a
 * clip still held elsewhere outlives ClearRegistry.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <map>

#include "platform/audio/Wav.h"
#include "platform/engine/Log.h"

namespace {
// std::less<> lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
    return clips;
}
}  // namespace

// 22050 samples at 44100 give 0.5 s. A frequency of zero or less drops the samples and leaves
// length 0.
std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int frequency) {
    const float length = frequency > 0 ? static_cast<float>(samples.size()) / static_cast<float>(frequency) : 0.0f;
    auto clip = Create(std::move(name), length);
    clip->frequency = frequency > 0 ? frequency : 0;
    if (clip->frequency) clip->samples = std::move(samples);
    return clip;
}

// A later clip of the same name replaces the earlier one; null is ignored.
void AudioClip::Register(std::shared_ptr<AudioClip> clip) {
    if (clip) Registry()[clip->name] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioClip::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    if (it != r.end()) return it->second;
    // Each miss makes a fresh clip, so two lookups of an unknown name return different objects.
    return Create(std::string(name), 0);
}

bool AudioClip::IsRegistered(std::string_view name) { return Registry().find(name) != Registry().end(); }

void AudioClip::ClearRegistry() { Registry().clear(); }

int AudioClip::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".wav") files.push_back(entry.path());
    if (ec) {
        Log::Warning("AudioClip: cannot list the sounds in " + folder.string() + ": " + ec.message());
        return 0;
    }
    // Directory order is unspecified; sorting fixes the order of loading and of the warnings.
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const auto& path : files) {
        std::string error;
        auto sound = Wav::ReadFile(path, error);
        if (!sound) {
            Log::Warning("AudioClip: skipped " + path.string() + ": " + error);
            continue;
        }
        Register(Create(path.stem().string(), std::move(sound->samples), sound->frequency));
        ++loaded;
    }
    return loaded;
}
