#pragma once

#include <string>
#include <string_view>

#include "platform/math/Vector4.h"

// An RGBA colour with float components, nominally in [0, 1] (operators do not clamp).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f) {}
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    explicit constexpr Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    explicit constexpr operator Vector4() const { return {r, g, b, a}; }

    // yellow is the warm (1, 0.92, 0.016) that the authored content was tuned with.
    static const Color white, black, red, green, blue, yellow, cyan, magenta, gray, grey, clear;

    float& operator[](int i);
    float operator[](int i) const;

    // Perceived brightness (Rec. 601 weights).
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

    static Color Lerp(Color a, Color b, float t);
    static constexpr Color LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }

    // Upper-case "RRGGBB" or "RRGGBBAA"; each byte is round(c * 255) after clamping c to [0, 1].
    static std::string ToHex(Color c, bool withAlpha = false);
    // Reads "RRGGBB" (alpha 1) or "RRGGBBAA", either case, with an optional leading '#'.
    // Anything else is refused: returns false and leaves out untouched.
    static bool FromHex(std::string_view hex, Color& out);

    // h, s, v in [0, 1] (h is the hue as a fraction of the full turn).
    static void RGBToHSV(Color rgb, float& h, float& s, float& v);
    // hdr = false clamps the result to [0, 1]; alpha is 1.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);

    // Component-wise |a - b| <= eps.
    static bool Equals(Color a, Color b, float eps = 1e-5f);

    friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Color operator*(float s, Color x) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Color operator/(Color x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
    friend constexpr bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
};

inline const Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline const Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline const Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline const Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline const Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline const Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline const Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline const Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline const Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline const Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline const Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
