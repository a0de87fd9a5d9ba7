/*
 * Paints a named atlas picture, or a flat labelled rectangle when the atlas has none. Draw narrows
 * the rect to drawRegion, then the canvas calls back for each sample with coordinates inside that
 * part. These are mapped back to the full rect before Filled and the picture are consulted, so
 * both kinds of cut combine.
 */
#include "platform/ui/Sprite.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/Texture.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UICanvas.h"

bool Sprite::Filled(float u, float v) const {
    const float fill = Mathf::Clamp01(fillAmount);
    // The full and empty cases are settled first, so rounding at the edges cannot add or drop a
    // sliver.
    if (fill >= 1) return true;
    if (fill <= 0) return false;
    switch (fillDirection) {
        case FillDirection::Horizontal:
            // With fill 0.25, u below 0.25 shows, or u from 0.75 up when inverted.
            return invert ? u >= 1 - fill : u < fill;
        case FillDirection::Vertical:
            return invert ? v >= 1 - fill : v < fill;
        case FillDirection::Radial360: {
            // Clockwise from twelve o'clock.
            float a = std::atan2(u - 0.5f, v - 0.5f);
            // atan2 is negative on the left half; a full turn is added so the angle runs on from
            // 0. The middle of the left edge gives -90 degrees, then 270, so f is 0.75.
            if (a < 0) a += 2 * Mathf::PI;
            float f = a / (2 * Mathf::PI);
            if (invert) f = 1 - f;
            return f < fill;
        }
    }
    return true;
}

void Sprite::Draw(UICanvas& canvas, float parentAlpha) const {
    if (spriteName.empty()) return;
    const Rect full = localRect();
    // drawRegion holds minimum x and y, then maximum x and y, as fractions of the rect.
    const Rect part(full.x + drawRegion.x * full.width, full.y + drawRegion.y * full.height,
                    (drawRegion.z - drawRegion.x) * full.width, (drawRegion.w - drawRegion.y) * full.height);
    const Matrix4x4 m = transform().localToWorldMatrix();
    Color tint = color;
    tint.a *= parentAlpha;
    // Without this mapping the picture would be squeezed into the part instead of cropped: for a
    // region covering the left half, u 0.5 must sample at 0.25.
    auto toFull = [&](float u, float v, float& fu, float& fv) {
        fu = drawRegion.x + u * (drawRegion.z - drawRegion.x);
        fv = drawRegion.y + v * (drawRegion.w - drawRegion.y);
    };
    if (auto picture = SpriteAtlas::Find(spriteName)) {
        const Image& img = picture->image();
        canvas.DrawRect(m, part, [&](float u, float v, Color32& out) {
            float fu, fv;
            toFull(u, v, fu, fv);
            // Returning false leaves the canvas untouched at this sample.
            if (!Filled(fu, fv)) return false;
            Color c = img.Sample(fu, fv).ToColor() * tint;
            out = Color32::FromColor(c);
            return out.a > 0;
        });
        return;
    }
    const Color32 flat = Color32::FromColor(tint);
    canvas.DrawRect(m, part, [&](float u, float v, Color32& out) {
        float fu, fv;
        toFull(u, v, fu, fv);
        out = flat;
        return Filled(fu, fv);
    });
    // The name, so a screenshot tells the placeholders apart.
    if (width < 8 || height < 8) return;
    // Two thirds of the height, held between 6 and 16: a height of 18 gives 12.
    const int size = std::max(6, std::min(16, height * 2 / 3));
    TextLayout text = TextLayout::Make(spriteName, Color::white, size, 0, false);
    if (text.width() > width) {
        // Scales the size by the ratio of widths, rounded down: size 12 with text 120 wide in a
        // width of 60 becomes 6.
        const float shrink = width / text.width();
        text = TextLayout::Make(spriteName, Color::white, std::max(1, static_cast<int>(size * shrink)), 0, false);
    }
    // Names squeezed below 4 pixels in height are not drawn.
    if (text.lineHeight < 4) return;
    // Dark ink on a light tint and light ink on a dark one; both fade with the tint's alpha.
    Color ink = tint.grayscale() > 0.5f ? Color(0, 0, 0, 0.6f * tint.a) : Color(1, 1, 1, 0.75f * tint.a);
    // Centred in the full rect, so the name stays put while drawRegion changes.
    const Vector2 c = full.center();
    const float x0 = c.x - text.width() * 0.5f, y0 = c.y - text.lineHeight * 0.5f;
    // Make creates a first line even for empty text, so index 0 exists.
    for (const auto& g : text.lines[0].glyphs)
        TextLayout::DrawGlyph(canvas, m, x0 + g.x, y0, text.scale, g.codePoint, ink);
}
