#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"

// A sound by name and length. There is no sample data: sources only keep time with it.
// Clips registered by name stay registered across Engine::Reset (they are content).
class AudioClip : public Object {
public:
    AudioClip(std::string name, float length) : name(std::move(name)), length(length > 0 ? length : 0) {}
    static std::shared_ptr<AudioClip> Create(std::string name, float length) {
        return std::make_shared<AudioClip>(std::move(name), length);
    }

    std::string name;
    float length;  // seconds; 0 when unknown (a non-looping play of it ends at the next step)

    // The named clip registry.
    static void Register(std::shared_ptr<AudioClip> clip);
    // The registered clip of that name, else a new unregistered clip of length 0.
    static std::shared_ptr<AudioClip> Find(std::string_view name);
    static bool IsRegistered(std::string_view name);
    static void ClearRegistry();
};
