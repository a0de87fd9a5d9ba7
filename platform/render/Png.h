#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/render/Image.h"

// PNG files through libpng: screenshots and lossless texture files.
class Png {
public:
    // RGBA, or RGB when withAlpha is false. Empty on failure (an empty image too).
    static std::vector<std::uint8_t> Encode(const Image& image, bool withAlpha = true);
    // Any PNG colour type is converted to RGBA. Bad data logs an error and leaves out untouched.
    static bool Decode(std::span<const std::uint8_t> data, Image& out);
    // Writes the file (through a temporary file and a rename, so a reader never sees half a
    // picture). Logs an error and returns false when it cannot.
    static bool WriteFile(const std::filesystem::path& path, const Image& image, bool withAlpha = true);
    static bool LooksLikePng(std::span<const std::uint8_t> data) {
        static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        if (data.size() < 8) return false;
        for (int i = 0; i < 8; ++i)
            if (data[i] != sig[i]) return false;
        return true;
    }
};
