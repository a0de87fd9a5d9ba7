/*
 * Paints the part of a widget's rect picked by drawRegion with samples of its texture, multiplied
 * by the widget's colour and the alpha passed in.
 */
#include "platform/ui/TextureWidget.h"

#include "platform/engine/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/UICanvas.h"

void TextureWidget::Draw(UICanvas& canvas, float parentAlpha) const {
    if (!mainTexture) return;
    const Image& img = mainTexture->image();
    if (img.empty()) return;
    const Rect full = localRect();
    const Rect part(full.x + drawRegion.x * full.width, full.y + drawRegion.y * full.height,
                    (drawRegion.z - drawRegion.x) * full.width, (drawRegion.w - drawRegion.y) * full.height);
    Color tint = color;
    tint.a *= parentAlpha;
    canvas.DrawRect(transform().localToWorldMatrix(), part, [&](float u, float v, Color32& out) {
        // u and v run over the drawn part only, so they are mapped back to the whole rect before
        // uvRect applies: with drawRegion x 0.25 and z 0.75, u 0 gives fu 0.25.
        const float fu = drawRegion.x + u * (drawRegion.z - drawRegion.x);
        const float fv = drawRegion.y + v * (drawRegion.w - drawRegion.y);
        out = Color32::FromColor(img.Sample(uvRect.x + fu * uvRect.width, uvRect.y + fv * uvRect.height).ToColor() *
                                 tint);
        return out.a > 0;
    });
}
