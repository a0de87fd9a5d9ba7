#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"

// A sound by name and length, with its samples when it was read from a file: mono, -1 to 1, at
// `frequency` samples per second. A clip without samples only keeps time (sources play it
// silently). Clips registered by name stay registered across Engine::Reset (they are content).
class AudioClip : public Object {
public:
    AudioClip(std::string name, float length) : name(std::move(name)), length(length > 0 ? length : 0) {}
    static std::shared_ptr<AudioClip> Create(std::string name, float length) {
        return std::make_shared<AudioClip>(std::move(name), length);
    }
    // A clip of these samples; its length follows from them.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int frequency);

    std::string name;
    float length;  // seconds; 0 when unknown (a non-looping play of it ends at the next step)
    int frequency = 0;
    std::vector<float> samples;

    // The named clip registry.
    static void Register(std::shared_ptr<AudioClip> clip);
    // The registered clip of that name, else a new unregistered clip of length 0.
    static std::shared_ptr<AudioClip> Find(std::string_view name);
    static bool IsRegistered(std::string_view name);
    static void ClearRegistry();
    // Registers every WAV file in folder under its name without ".wav"; files that cannot be
    // read are logged and skipped. The number registered.
    static int LoadFolder(const std::filesystem::path& folder);
};
