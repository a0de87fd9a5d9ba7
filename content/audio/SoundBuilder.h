#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The game's sound clips, made from code so that no sound file is drawn by hand: the truck's
// engine (idle and under throttle, both loops) and its start, the siren's wail (a loop), the
// horn (a loop while held), the turn signal's click, and rain outside and as heard from the cab
// (loops). Each is mono at
// kFrequency; the same build always gives the same samples. tools/sounds writes them as WAV
// files into content/audio, where the game reads them at start-up.
class SoundBuilder {
public:
    static constexpr int kFrequency = 22050;

    struct Clip {
        std::string name;  // the clip's name, and its file's without ".wav"
        bool loop;
        std::vector<float> samples;
    };
    static std::vector<Clip> Build();
    // Writes every clip into folder; false when one cannot be written.
    static bool Write(const std::filesystem::path& folder);
};
