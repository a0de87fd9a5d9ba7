#pragma once
#include <algorithm>
#include <cmath>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/render/Color32.h"
#include "platform/render/Image.h"
#include "platform/render/RectInt.h"

// Where the widget pass draws: an image showing one rectangle of the interface space (the
// screen by default), with the clip rect of the panels around the widget being drawn.
class UICanvas {
public:
    UICanvas(Image& image, Rect view) : _image(image), _view(view) { SetClip(nullptr); }

    Image& image() { return _image; }
    Rect view() const { return _view; }

    Vector2 ToPixel(Vector3 p) const {
        return {(p.x - _view.x) * _image.width() / _view.width, (p.y - _view.y) * _image.height() / _view.height};
    }
    // Narrows drawing to an interface-space rect (none: the whole image).
    void SetClip(const Rect* clip) {
        RectInt r = _image.bounds();
        if (clip) {
            Vector2 a = ToPixel({clip->xMin(), clip->yMin(), 0});
            Vector2 b = ToPixel({clip->xMax(), clip->yMax(), 0});
            RectInt c{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)), 0, 0};
            c.width = static_cast<int>(std::lround(b.x)) - c.x;
            c.height = static_cast<int>(std::lround(b.y)) - c.y;
            r = RectInt::Intersect(r, c);
        }
        _image.SetClipRect(r);
    }

    // Covers the local rectangle `rect` of an object placed by `localToWorld` (any rotation and
    // scale): every image pixel whose centre falls inside gets shade(u, v, colour), u and v
    // running 0..1 across the rect from its lower-left corner; shade returns false to leave the
    // pixel alone. Colours are blended by their alpha.
    template <class Shade>
    void DrawRect(const Matrix4x4& localToWorld, Rect rect, Shade&& shade) {
        if (rect.width <= 0 || rect.height <= 0) return;
        // The affine map local -> pixel, and its inverse.
        Vector2 o = ToPixel(localToWorld.MultiplyPoint3x4({rect.x, rect.y, 0}));
        Vector2 ex = ToPixel(localToWorld.MultiplyPoint3x4({rect.x + rect.width, rect.y, 0})) - o;
        Vector2 ey = ToPixel(localToWorld.MultiplyPoint3x4({rect.x, rect.y + rect.height, 0})) - o;
        const float det = ex.x * ey.y - ex.y * ey.x;
        if (std::abs(det) < 1e-9f) return;
        float x0 = std::min({o.x, o.x + ex.x, o.x + ey.x, o.x + ex.x + ey.x});
        float x1 = std::max({o.x, o.x + ex.x, o.x + ey.x, o.x + ex.x + ey.x});
        float y0 = std::min({o.y, o.y + ex.y, o.y + ey.y, o.y + ex.y + ey.y});
        float y1 = std::max({o.y, o.y + ex.y, o.y + ey.y, o.y + ex.y + ey.y});
        RectInt clip = _image.clipRect();
        int px0 = std::max(clip.x, static_cast<int>(std::floor(x0)));
        int px1 = std::min(clip.xMax(), static_cast<int>(std::ceil(x1)));
        int py0 = std::max(clip.y, static_cast<int>(std::floor(y0)));
        int py1 = std::min(clip.yMax(), static_cast<int>(std::ceil(y1)));
        Color32 c;
        for (int py = py0; py < py1; ++py) {
            for (int px = px0; px < px1; ++px) {
                const float dx = px + 0.5f - o.x, dy = py + 0.5f - o.y;
                const float u = (dx * ey.y - dy * ey.x) / det;
                const float v = (ex.x * dy - ex.y * dx) / det;
                if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
                if (shade(u, v, c)) _image.BlendPixel(px, py, c);
            }
        }
    }

    void FillRect(const Matrix4x4& localToWorld, Rect rect, Color color) {
        const Color32 c = Color32::FromColor(color);
        DrawRect(localToWorld, rect, [c](float, float, Color32& out) {
            out = c;
            return true;
        });
    }

private:
    Image& _image;
    Rect _view;
};
