/*
 * Stores a picture as one block of pixels and draws on it with fills, blends, copies, stretched
 * images and lines. The rectangle operations first intersect their target with the clip rect,
 * which stays within the image, and then write through unchecked row pointers. Translucent drawing
 * goes through Blend, which works in integers on straight alpha. Resize sets size, pixels and clip
 * rect together, and the other methods rely on these agreeing.
 */
#include "platform/render/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

Image::Image(int width, int height, Color32 fill) { Resize(width, height, fill); }

void Image::Resize(int width, int height, Color32 fill) {
    _width = std::max(0, width);
    _height = std::max(0, height);
    // One zero side makes both zero, so 5 x 0 is stored as 0 x 0 and equals any other empty image.
    if (_width == 0 || _height == 0) _width = _height = 0;
    _pixels.assign(static_cast<std::size_t>(_width) * _height, fill);
    _clip = bounds();
}

Color32 Image::Sample(float u, float v) const {
    if (empty()) return {0, 0, 0, 0};
    int x = static_cast<int>(std::floor(u * _width));
    int y = static_cast<int>(std::floor(v * _height));
    // u = 1 lands one past the end (4 for a width of 4) and is pulled back to 3. The empty check
    // above must come first, as the upper limit would be -1.
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return Row(y)[x];
}

void Image::SetClipRect(RectInt rect) { _clip = RectInt::Intersect(rect, bounds()); }

void Image::Fill(Color32 c) { std::fill(_pixels.begin(), _pixels.end(), c); }

void Image::FillRect(RectInt rect, Color32 c) {
    const RectInt r = RectInt::Intersect(rect, _clip);
    if (r.empty()) return;
    for (int y = r.y; y < r.yMax(); ++y) std::fill(Row(y) + r.x, Row(y) + r.xMax(), c);
}

Color32 Image::Blend(Color32 dst, Color32 c) {
    if (c.a == 255) return c;
    if (c.a == 0) return dst;
    // Straight alpha: out_a = a + d_a (1 - a); out_rgb = (c a + d d_a (1 - a)) / out_a.
    const int a = c.a;
    const int da = dst.a * (255 - a);  // scaled by 255
    const int outA255 = a * 255 + da;  // out_a * 255 * 255
    if (outA255 == 0) return {0, 0, 0, 0};
    // Adding half the divisor rounds to nearest. White with alpha 128 over opaque black: da =
    // 32385, outA255 = 65025, and each channel becomes (8323200 + 32512) / 65025 = 128, with alpha
    // 255. The products stay below 17 million, well within int.
    auto mix = [&](int s, int d) { return static_cast<std::uint8_t>((s * a * 255 + d * da + outA255 / 2) / outA255); };
    return {mix(c.r, dst.r), mix(c.g, dst.g), mix(c.b, dst.b), static_cast<std::uint8_t>((outA255 + 127) / 255)};
}

void Image::BlendPixel(int x, int y, Color32 c) {
    if (!_clip.Contains(x, y)) return;
    Color32& d = Row(y)[x];
    d = Blend(d, c);
}

void Image::BlendRect(RectInt rect, Color32 c) {
    if (c.a == 255) return FillRect(rect, c);
    if (c.a == 0) return;
    const RectInt r = RectInt::Intersect(rect, _clip);
    for (int y = r.y; y < r.yMax(); ++y) {
        Color32* row = Row(y);
        for (int x = r.x; x < r.xMax(); ++x) row[x] = Blend(row[x], c);
    }
}

void Image::Blit(const Image& src, int dstX, int dstY) {
    const RectInt r = RectInt::Intersect({dstX, dstY, src.width(), src.height()}, _clip);
    if (r.empty()) return;
    for (int y = r.y; y < r.yMax(); ++y) {
        // r is in target coordinates; subtracting the offset gives the source pixel. With dstX =
        // -3, drawing starts at target column 0 from source column 3.
        const Color32* from = src.Row(y - dstY) + (r.x - dstX);
        std::copy(from, from + r.width, Row(y) + r.x);
    }
}

void Image::DrawImage(const Image& src, RectInt srcRect, RectInt dstRect, Color tint, bool blend) {
    // Only the part inside the source is used, and it is still stretched over the whole of
    // dstRect.
    srcRect = RectInt::Intersect(srcRect, src.bounds());
    if (srcRect.empty() || dstRect.empty()) return;
    const RectInt r = RectInt::Intersect(dstRect, _clip);
    if (r.empty()) return;
    const bool plainTint = tint == Color::white;
    const int tr = Color32::ToByte(tint.r), tg = Color32::ToByte(tint.g), tb = Color32::ToByte(tint.b),
              ta = Color32::ToByte(tint.a);
    // Fixed-point steps through the source: pixel centres map to pixel centres.
    const std::int64_t stepX = (static_cast<std::int64_t>(srcRect.width) << 16) / dstRect.width;
    // Steps are 16.16 fixed point and come from the unclipped dstRect, so clipping hides pixels
    // without shifting the picture. Stretching 4 pixels to 8 gives a step of 32768; with the half
    // step added, offsets 0 and 1 read pixel 0, offset 2 reads pixel 1 and offset 7 reads pixel 3.
    const std::int64_t stepY = (static_cast<std::int64_t>(srcRect.height) << 16) / dstRect.height;
    for (int y = r.y; y < r.yMax(); ++y) {
        const std::int64_t sy = ((y - dstRect.y) * stepY + stepY / 2) >> 16;
        const Color32* srcRow = src.Row(srcRect.y + static_cast<int>(std::min<std::int64_t>(sy, srcRect.height - 1)));
        Color32* row = Row(y);
        for (int x = r.x; x < r.xMax(); ++x) {
            const std::int64_t sx = ((x - dstRect.x) * stepX + stepX / 2) >> 16;
            Color32 c = srcRow[srcRect.x + static_cast<int>(std::min<std::int64_t>(sx, srcRect.width - 1))];
            if (!plainTint) {
                c = {static_cast<std::uint8_t>((c.r * tr + 127) / 255),
                     static_cast<std::uint8_t>((c.g * tg + 127) / 255),
                     static_cast<std::uint8_t>((c.b * tb + 127) / 255),
                     static_cast<std::uint8_t>((c.a * ta + 127) / 255)};
            }
            row[x] = blend ? Blend(row[x], c) : c;
        }
    }
}

// Bresenham's algorithm for all directions, with dy kept negative. From (0, 0) to (4, 2) it draws
// (0, 0), (1, 1), (2, 1), (3, 2), (4, 2). Clipping happens per pixel in BlendPixel, so parts
// outside the clip rect are still walked.
void Image::DrawLine(int x0, int y0, int x1, int y1, Color32 c) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        BlendPixel(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // Taken once, because the first branch changes err and both tests must see the same value.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

Image Image::Crop(RectInt rect) const {
    // Limited by the image, not the clip rect.
    const RectInt r = RectInt::Intersect(rect, bounds());
    Image out(r.width, r.height);
    for (int y = 0; y < out.height(); ++y) std::copy(Row(r.y + y) + r.x, Row(r.y + y) + r.xMax(), out.Row(y));
    return out;
}

void Image::FlipVertical() {
    // Stops at half the height; with an odd height the middle row stays in place.
    for (int y = 0; y < _height / 2; ++y) std::swap_ranges(Row(y), Row(y) + _width, Row(_height - 1 - y));
}
