/*
 * Derives a widget's local rect and corners from its size and pivot, and goes the other way in
 * ApplyAnchoredRect, which turns edges into size and position.
 */
#include "platform/ui/Widget.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/ui/UICanvas.h"

Rect Widget::localRect() const {
    Vector2 p = pivotOffset();
    return Rect(-p.x * width, -p.y * height, static_cast<float>(width), static_cast<float>(height));
}

std::array<Vector3, 4> Widget::localCorners() const {
    Rect r = localRect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

bool Widget::isVisible() const { return isActiveAndEnabled() && FinalAlpha() > 0.001f; }

void Widget::Draw(UICanvas&, float) const {}

void Widget::ApplyAnchoredRect(float left, float bottom, float right, float top) {
    // A zero scale counts as 1 to avoid dividing by it.
    Vector3 scale = transform().localScale();
    const float sx = scale.x != 0 ? scale.x : 1.0f;
    const float sy = scale.y != 0 ? scale.y : 1.0f;
    // Size is in local units, position in the parent's: edges 10 and 110 at scale 2 give width 50,
    // and a pivot offset of 0.5 puts x at 60. Crossed edges give size 0.
    width = std::max(0, static_cast<int>(std::lround((right - left) / sx)));
    height = std::max(0, static_cast<int>(std::lround((top - bottom) / sy)));
    Vector2 p = pivotOffset();
    Vector3 pos = transform().localPosition();
    pos.x = left + p.x * (right - left);
    pos.y = bottom + p.y * (top - bottom);
    transform().SetLocalPosition(pos);
}
