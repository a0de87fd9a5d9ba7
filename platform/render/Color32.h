#pragma once
#include <cstdint>

#include "platform/math/Color.h"
#include "platform/math/Mathf.h"

// An RGBA colour with one byte per channel: the pixel format of images and textures.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel is round(c * 255) after clamping c to [0, 1].
    static Color32 FromColor(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    static std::uint8_t ToByte(float c) {
        if (!(c > 0.0f)) return 0;  // also NaN
        if (c >= 1.0f) return 255;
        return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
    }

    friend constexpr bool operator==(Color32 x, Color32 y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};
