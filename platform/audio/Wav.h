#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// RIFF WAVE files: reads 8-, 16-, 24- and 32-bit PCM and 32-bit float, mono or more channels
// (mixed down to mono); writes 16-bit mono PCM.
class Wav {
public:
    struct Sound {
        int frequency = 0;
        std::vector<float> samples;  // mono, -1 to 1
    };
    // none, with error set, for anything but a whole, sound file of those kinds.
    static std::optional<Sound> Read(std::string_view bytes, std::string& error);
    static std::optional<Sound> ReadFile(const std::filesystem::path& path, std::string& error);
    // 16-bit PCM; samples beyond -1 to 1 are clipped.
    static std::string Encode(const std::vector<float>& samples, int frequency);
    static bool WriteFile(const std::filesystem::path& path, const std::vector<float>& samples, int frequency);
};
