/*
 * Converts between points of the interface and values along the bar, and feeds touches into
 * SetValue. ValueAt and PointOf are inverse mappings over the same bar rect, apart from clamping.
 * Clamping to steps, the change test and reporting are left to ProgressBar.
 */
#include "platform/ui/Slider.h"

#include "platform/engine/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UIEvents.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetCollider.h"

void Slider::Awake() { WidgetCollider::Ensure(sceneObject()); }

float Slider::ValueAt(Vector2 point) const {
    const Widget* bar = barWidget();
    // Without a bar the present value comes back, so a touch changes nothing.
    if (!bar) return value();
    const Vector3 local = bar->transform().InverseTransformPoint({point.x, point.y, 0});
    const Rect r = bar->localRect();
    // A bar of no length yields 0 instead of dividing by zero.
    float f = horizontal() ? (r.width > 0 ? (local.x - r.xMin()) / r.width : 0)
                           : (r.height > 0 ? (local.y - r.yMin()) / r.height : 0);
    f = Mathf::Clamp01(f);
    // For RightToLeft, a point a quarter of the way from the left gives 0.75.
    return inverted() ? 1 - f : f;
}

Vector2 Slider::PointOf(float v) const {
    const Widget* bar = barWidget();
    if (!bar) return Vector2(transform().position());
    const Rect r = bar->localRect();
    const float f = inverted() ? 1 - Mathf::Clamp01(v) : Mathf::Clamp01(v);
    Vector3 local = horizontal() ? Vector3(r.xMin() + f * r.width, r.center().y, 0)
                                 : Vector3(r.center().x, r.yMin() + f * r.height, 0);
    return Vector2(bar->transform().TransformPoint(local));
}

void Slider::OnTouchPress(bool pressed) {
    // The release is ignored; the value already stands where the last press or drag put it.
    if (pressed) SetValue(ValueAt(UIEvents::lastTouchPosition()));
}

// Uses the finger's position, not the delta, so running past an end and back leaves no accumulated
// offset.
void Slider::OnTouchDrag(Vector2) { SetValue(ValueAt(UIEvents::lastTouchPosition())); }
