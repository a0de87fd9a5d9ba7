#include "platform/ui/AnchoredRect.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UIRenderer.h"
#include "platform/ui/Widget.h"

float AnchoredRect::FinalAlpha() const {
    float a = alpha();
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        const SceneObject& o = t->sceneObject();
        if (const Widget* w = o.GetComponent<Widget>()) a *= w->alpha();
        if (const Panel* p = o.GetComponent<Panel>()) a *= p->alpha();
    }
    return a;
}

std::array<Vector3, 4> AnchoredRect::worldCorners() const {
    auto corners = localCorners();
    const Matrix4x4 m = transform().localToWorldMatrix();
    for (auto& c : corners) c = m.MultiplyPoint3x4(c);
    return corners;
}

Rect AnchoredRect::worldRect() const {
    auto c = worldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

Vector3 AnchoredRect::worldCenter() const {
    auto c = worldCorners();
    return (c[0] + c[2]) * 0.5f;
}

Rect AnchoredRect::WorldRectOf(const Transform& t) {
    if (const Widget* w = t.sceneObject().GetComponent<Widget>()) return w->worldRect();
    if (const Panel* p = t.sceneObject().GetComponent<Panel>()) return p->worldRect();
    Vector3 p = t.position();
    return Rect(p.x, p.y, 0, 0);
}

void AnchoredRect::SetAnchor(Transform* target, float left, float bottom, float right, float top) {
    leftAnchor.Set(target, 0, left);
    bottomAnchor.Set(target, 0, bottom);
    rightAnchor.Set(target, 1, right);
    topAnchor.Set(target, 1, top);
}

void AnchoredRect::ClearAnchors() {
    leftAnchor.Clear();
    rightAnchor.Clear();
    bottomAnchor.Clear();
    topAnchor.Clear();
}

void AnchoredRect::UpdateAnchors() {
    if (!isAnchored()) return;
    const Rect screen(0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    const Rect own = worldRect();
    auto side = [&](const AnchorPoint& a, bool horizontal, float current) {
        if (!a.active) return current;
        Rect r = screen;
        if (!a.toScreen) {
            Transform* target = a.target.get();
            if (!target) return current;  // the target is gone: the side stays where it is
            r = WorldRectOf(*target);
        }
        return horizontal ? r.x + a.relative * r.width + a.absolute : r.y + a.relative * r.height + a.absolute;
    };
    float l = side(leftAnchor, true, own.xMin());
    float r = side(rightAnchor, true, own.xMax());
    float b = side(bottomAnchor, false, own.yMin());
    float t = side(topAnchor, false, own.yMax());
    // Into the parent's space, where the rect is placed.
    if (Transform* parent = transform().parent()) {
        Vector3 lb = parent->InverseTransformPoint({l, b, 0});
        Vector3 rt = parent->InverseTransformPoint({r, t, 0});
        l = lb.x;
        b = lb.y;
        r = rt.x;
        t = rt.y;
    }
    ApplyAnchoredRect(l, b, r, t);
}

void AnchoredRect::OnEnable() {
    UIRenderer::EnsureOverlay();
    UpdateAnchors();
}

void AnchoredRect::Update() {
    if (anchorUpdate == AnchorUpdate::OnUpdate) UpdateAnchors();
}
