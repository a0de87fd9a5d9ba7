#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/Image.h"

// JPEG files through libturbojpeg. Alpha is not stored: decoded pictures are opaque.
class Jpeg {
public:
    // quality is clamped to [1, 100]; 4:2:0 chroma. Empty on failure (an empty image too).
    static std::vector<std::uint8_t> Encode(const Image& image, int quality);
    // Decodes into out. When expectedWidth and expectedHeight are given (>= 0), a picture of
    // any other size is refused. A broken or truncated file is refused too. A refusal logs an
    // error and leaves out untouched.
    static bool Decode(std::span<const std::uint8_t> data, Image& out, int expectedWidth = -1, int expectedHeight = -1);
    // The size from the header alone.
    static bool ReadSize(std::span<const std::uint8_t> data, int& width, int& height);
    // Whether data starts like a JPEG file.
    static bool LooksLikeJpeg(std::span<const std::uint8_t> data) {
        return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
    }
};
