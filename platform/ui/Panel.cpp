/*
 * Works out which rect a panel shows and tests widgets and points against it. Every test happens
 * in the panel's local space: world positions go through InverseTransformPoint and are compared
 * with localViewRect, which is either the clip region or the screen brought into that space.
 * Anchoring feeds the same path by rewriting clipCenter and clipSize.
 */
#include "platform/ui/Panel.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Widget.h"

Rect Panel::localViewRect() const {
    // The region is stored as centre and size: centre 10 with size 100 spans -40 to 60.
    if (clipping == Clipping::Clip)
        return Rect(clipCenter.x - clipSize.x * 0.5f, clipCenter.y - clipSize.y * 0.5f, clipSize.x, clipSize.y);
    // The screen, seen from the panel.
    Vector3 a = transform().InverseTransformPoint({0, 0, 0});
    Vector3 b =
        transform().InverseTransformPoint({static_cast<float>(Screen::width), static_cast<float>(Screen::height), 0});
    // Sorted by min and max, since a negative scale swaps the two screen corners.
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

std::array<Vector3, 4> Panel::localCorners() const {
    Rect r = localViewRect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

// Compares the bounding box of the widget's corners in panel space with the view. A turned widget
// therefore counts by its box, and boxes that only touch at an edge count as visible.
bool Panel::IsVisible(const Widget& widget) const {
    const Rect view = localViewRect();
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool first = true;
    for (const Vector3& corner : widget.worldCorners()) {
        Vector3 p = transform().InverseTransformPoint(corner);
        // The first corner seeds the box; starting from zero would stretch it to the panel's
        // origin.
        if (first) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
            first = false;
        }
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return x1 >= view.xMin() && x0 <= view.xMax() && y1 >= view.yMin() && y0 <= view.yMax();
}

bool Panel::IsVisible(Vector3 worldPoint) const {
    Vector3 p = transform().InverseTransformPoint(worldPoint);
    const Rect view = localViewRect();
    return p.x >= view.xMin() && p.x <= view.xMax() && p.y >= view.yMin() && p.y <= view.yMax();
}

// Starts at t itself, so a panel on the same object wins over its ancestors; null when the chain
// has none.
Panel* Panel::Find(const Transform& t) {
    for (const Transform* at = &t; at; at = at->parent())
        if (Panel* p = at->sceneObject().GetComponent<Panel>()) return p;
    return nullptr;
}

void Panel::ApplyAnchoredRect(float left, float bottom, float right, float top) {
    // The panel stays where it is; its clip region takes the anchored rect.
    Vector3 pos = transform().localPosition();
    Vector3 scale = transform().localScale();
    // A zero scale is replaced by 1 to keep the divisions below finite.
    const float sx = scale.x != 0 ? scale.x : 1.0f;
    const float sy = scale.y != 0 ? scale.y : 1.0f;
    // Undoes the panel's position and scale: left 100, right 300, position 50 and scale 2 give a
    // centre of (200 - 50) / 2 = 75 and a width of 100.
    clipCenter = {((left + right) * 0.5f - pos.x) / sx, ((bottom + top) * 0.5f - pos.y) / sy};
    clipSize = {(right - left) / sx, (top - bottom) / sy};
}
