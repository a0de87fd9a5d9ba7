/*
 * Works out an object's touch area and tests points against it in local space, so the object's own
 * transform is accounted for.
 */
#include "platform/ui/WidgetCollider.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UIEvents.h"
#include "platform/ui/Widget.h"

Rect WidgetCollider::localRect() const {
    if (autoSize) {
        if (const Widget* w = GetComponent<Widget>()) return w->localRect();
        if (const Panel* p = GetComponent<Panel>()) return p->localViewRect();
    }
    // Also used with autoSize on when the object has neither widget nor panel.
    return Rect(center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y);
}

bool WidgetCollider::Contains(Vector2 point) const {
    Vector3 local = transform().InverseTransformPoint({point.x, point.y, 0});
    Rect r = localRect();
    // The upper edges are excluded, so a point on the border of two adjoining areas is in one
    // only.
    return r.width > 0 && r.height > 0 && local.x >= r.xMin() && local.x < r.xMax() && local.y >= r.yMin() &&
           local.y < r.yMax();
}

void WidgetCollider::OnEnable() { UIEvents::EnsureRunning(); }

WidgetCollider* WidgetCollider::Ensure(SceneObject& object) {
    if (auto* c = object.GetComponent<WidgetCollider>()) return c;
    return object.AddComponent<WidgetCollider>();
}
