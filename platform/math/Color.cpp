/*
 * Converts colours to and from hex text and HSV, and gives indexed access, clamped blending and
 * tolerant comparison. The hex pair meets at bytes: ToHex clamps and rounds each component through
 * ToByte, while FromHex divides by 255. The HSV pair splits the hue circle into six sectors.
 */
#include "platform/math/Color.h"

#include <cassert>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Halves round to even: 0.5 gives 127.5 and so 128.
int ToByte(float c) { return Mathf::RoundToInt(Mathf::Clamp01(c) * 255.0f); }

}  // namespace

float& Color::operator[](int i) {
    assert(i >= 0 && i < 4);
    return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a));
}

float Color::operator[](int i) const {
    assert(i >= 0 && i < 4);
    return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a));
}

Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

std::string Color::ToHex(Color c, bool withAlpha) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // ToByte keeps byte within 0 to 255, so both halves index kDigits: 200 is 12 * 16 + 8, "C8".
    auto put = [&out](int byte) {
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 15]);
    };
    put(ToByte(c.r));
    put(ToByte(c.g));
    put(ToByte(c.b));
    if (withAlpha) put(ToByte(c.a));
    return out;
}

bool Color::FromHex(std::string_view hex, Color& out) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 1 and keeps that value when only six digits are given.
    float parts[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]);
        int lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Assigned only after every digit has parsed, so a bad last digit cannot leave a half-written
    // colour.
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    float max = Mathf::Max(Mathf::Max(rgb.r, rgb.g), rgb.b);
    float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // Greys have no hue; returning here also avoids dividing by a zero delta.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sector;
    if (max == rgb.r)
        sector = (rgb.g - rgb.b) / delta;  // between yellow and magenta
    else if (max == rgb.g)
        sector = 2.0f + (rgb.b - rgb.r) / delta;
    else
        sector = 4.0f + (rgb.r - rgb.g) / delta;
    // Wraps negative sectors: magenta (1, 0, 1) gives -1, or -1/6 of a turn, which becomes about
    // 0.833.
    h = Mathf::Repeat(sector / 6.0f, 1.0f);
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color out(v, v, v, 1.0f);
    if (s > 0.0f) {
        // Hue wraps, so 1 is red just like 0.
        float h6 = Mathf::Repeat(h, 1.0f) * 6.0f;
        int sector = static_cast<int>(std::floor(h6)) % 6;
        float f = h6 - std::floor(h6);
        // p is the lowest component, q falls across the sector and t rises. For h = 0.25, s = v =
        // 1, h6 is 1.5, so sector 1 with f = 0.5 gives (0.5, 1, 0).
        float p = v * (1.0f - s);
        float q = v * (1.0f - s * f);
        float t = v * (1.0f - s * (1.0f - f));
        switch (sector) {
            case 0:
                out = {v, t, p, 1.0f};
                break;
            case 1:
                out = {q, v, p, 1.0f};
                break;
            case 2:
                out = {p, v, t, 1.0f};
                break;
            case 3:
                out = {p, q, v, 1.0f};
                break;
            case 4:
                out = {t, p, v, 1.0f};
                break;
            default:
                out = {v, p, q, 1.0f};
                break;
        }
    }
    // With v above 1 the components exceed 1, and they are kept only when hdr is set.
    if (!hdr) {
        out.r = Mathf::Clamp01(out.r);
        out.g = Mathf::Clamp01(out.g);
        out.b = Mathf::Clamp01(out.b);
    }
    return out;
}

// A NaN component makes the result false, even against itself.
bool Color::Equals(Color a, Color b, float eps) {
    return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps &&
           std::fabs(a.a - b.a) <= eps;
}
