#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Color32.h"
#include "platform/render/RectInt.h"

// An RGBA8 picture in memory: what cameras render into, what textures hold and what the widget
// pass draws on. Pixel (0, 0) is the lower-left corner and rows run upwards, as screen
// coordinates do; the file encoders flip to the top-down order of image files.
//
// The drawing helpers (everything but SetPixel and Fill) clip against clipRect(), the whole
// image unless narrowed, so a clipping panel can narrow it around its children.
class Image {
public:
    Image() = default;
    Image(int width, int height, Color32 fill = Color32(0, 0, 0, 0));

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }
    RectInt bounds() const { return {0, 0, _width, _height}; }
    // Drops the content; a negative size counts as zero. Resets the clip rect.
    void Resize(int width, int height, Color32 fill = Color32(0, 0, 0, 0));

    // width * height pixels, row by row from the bottom row.
    Color32* pixels() { return _pixels.data(); }
    const Color32* pixels() const { return _pixels.data(); }
    Color32* Row(int y) { return _pixels.data() + static_cast<std::size_t>(y) * _width; }
    const Color32* Row(int y) const { return _pixels.data() + static_cast<std::size_t>(y) * _width; }

    bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    // Outside the image: transparent black.
    Color32 GetPixel(int x, int y) const { return InBounds(x, y) ? Row(y)[x] : Color32(0, 0, 0, 0); }
    // Outside the image: ignored. Not clipped by the clip rect.
    void SetPixel(int x, int y, Color32 c) {
        if (InBounds(x, y)) Row(y)[x] = c;
    }
    // Texture lookup with u, v in [0, 1] from the lower-left corner (clamped), nearest pixel.
    Color32 Sample(float u, float v) const;

    // The clip rect is kept inside the image.
    void SetClipRect(RectInt rect);
    void ResetClipRect() { _clip = bounds(); }
    RectInt clipRect() const { return _clip; }

    // Every pixel, ignoring the clip rect.
    void Fill(Color32 c);
    // Replaces the pixels of rect.
    void FillRect(RectInt rect, Color32 c);
    // Source-over blending of c (alpha as coverage) onto one pixel or a rect.
    void BlendPixel(int x, int y, Color32 c);
    void BlendRect(RectInt rect, Color32 c);
    // Copies src 1:1 with its lower-left corner at (dstX, dstY), replacing pixels.
    void Blit(const Image& src, int dstX, int dstY);
    // Draws the srcRect part of src stretched onto dstRect (nearest pixel), each source pixel
    // multiplied by tint; blend chooses source-over blending or plain replacement.
    void DrawImage(const Image& src, RectInt srcRect, RectInt dstRect, Color tint = Color::white, bool blend = true);
    // The whole of src stretched onto dstRect.
    void DrawImage(const Image& src, RectInt dstRect, Color tint = Color::white, bool blend = true) {
        DrawImage(src, src.bounds(), dstRect, tint, blend);
    }
    // A one-pixel line including both end points, blended.
    void DrawLine(int x0, int y0, int x1, int y1, Color32 c);

    // A copy of rect (clamped to the image).
    Image Crop(RectInt rect) const;
    void FlipVertical();

    // Source-over: c over dst, both straight (not premultiplied) alpha.
    static Color32 Blend(Color32 dst, Color32 c);

    // Same size and the same pixels.
    friend bool operator==(const Image& a, const Image& b) {
        return a._width == b._width && a._height == b._height && a._pixels == b._pixels;
    }

private:
    int _width = 0;
    int _height = 0;
    std::vector<Color32> _pixels;
    RectInt _clip;
};
